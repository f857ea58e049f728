#include "score.hpp"

#include "fonctions.hpp"
#include "personnage.hpp"

namespace
{
const char* const FOND_STATISTIQUES = "data\\graphics\\window\\stats.png";

// The score text is rebuilt four times a second at most, not every frame.
const float RAFRAICHISSEMENT_HUD = 0.25f;
const sf::Vector2f POSITION_HUD(10.f, 10.f);
const unsigned int TAILLE_HUD = 15;
const sf::Color COULEUR_HUD(0, 0, 0, 255);

// The statistics backdrop carries the captions; each figure goes just after
// its own, in the backdrop's light card (red) or dark card (white).
const sf::Color ROUGE(235, 0, 0, 255);
const sf::Color BLANC(255, 255, 255, 255);
struct PlaceTexte
{
    sf::Vector2f position;
    unsigned int taille;
    sf::Color couleur;
};
const PlaceTexte PLACES_STATISTIQUES[] = {
    {{390.f, 110.f}, 30, ROUGE}, // score
    {{390.f, 155.f}, 18, ROUGE}, // multiplier
    {{390.f, 187.f}, 12, ROUGE}, // duration
    {{460.f, 240.f}, 18, BLANC}, // pickups eaten
    {{460.f, 272.f}, 18, BLANC}, // transformations
    {{460.f, 305.f}, 18, BLANC}, // length
};

// Scores and durations are shown without their fraction, cut toward zero.
long long tronque(double valeur)
{
    return static_cast<long long>(valeur);
}

bool fermeLesStatistiques(sf::RenderWindow& App, const sf::Event& Event)
{
    switch (Event.type)
    {
    case sf::Event::KeyPressed:
    case sf::Event::MouseButtonReleased:
        return true;
    case sf::Event::Closed:
        App.close();
        return true;
    default:
        return false;
    }
}
} // namespace

const char* const Score::POLICE = "data\\fonts\\zorlane.ttf";

Score::Score(sf::Font* Font)
    : m_objetsManges(0), m_transformations(0), m_score(0.0), m_multiplier(1.f), m_Font(Font)
{
    // The text only keeps the font's address: the controller loads the font
    // after building the score, and the text shows it once it is there. A
    // score with no font (the playfield's and the pickups' tests make some)
    // keeps a text without one, which draws nothing.
    if (m_Font != nullptr)
        m_Score.setFont(*m_Font);
    m_Score.setFillColor(COULEUR_HUD);
    m_Score.setPosition(POSITION_HUD);
    m_Score.setCharacterSize(TAILLE_HUD);
}

void Score::reinitialiser()
{
    m_score = 0.0;
    m_multiplier = 1.f;
    m_objetsManges = 0;
    m_transformations = 0;
    m_ClockPartie.restart();
}

void Score::afficher(sf::RenderWindow* App)
{
    if (m_Clock.getElapsedTime() > RAFRAICHISSEMENT_HUD)
    {
        m_oss.str("");
        m_oss << "SCORE : " << tronque(m_score) << "\n\nCOMBO : " << m_multiplier;
        m_Score.setString(m_oss.str());
        m_Clock.restart();
    }
    App->draw(m_Score);
}

void Score::ajoutterPoints(int points)
{
    // The product is formed in single precision, as the multiplier is.
    m_score += static_cast<float>(points) * m_multiplier;
    ++m_objetsManges;
}

void Score::augmenterMultiplier(float augmentation)
{
    m_multiplier += augmentation;
    ++m_transformations;
}

void Score::multiplierScore(float facteur)
{
    m_score *= facteur;
    ++m_objetsManges;
}

std::array<sf::Text, 6> Score::textesScores(const sf::Font& Font, double dureePartie, int taille)
{
    std::array<sf::Text, 6> textes;
    std::size_t rang = 0;
    // Makes what the stream holds the next figure, in its place, and empties the stream.
    const auto figure = [&]()
    {
        const PlaceTexte& place = PLACES_STATISTIQUES[rang];
        sf::Text& texte = textes[rang++];
        texte.setString(m_oss.str());
        texte.setPosition(place.position);
        texte.setCharacterSize(place.taille);
        texte.setFont(Font);
        texte.setFillColor(place.couleur);
        m_oss.str("");
    };
    m_oss.str("");
    m_oss << tronque(m_score) << " points";
    figure();
    m_oss << m_multiplier << " X";
    figure();
    m_oss << tronque(dureePartie) << " secs";
    figure();
    m_oss << m_objetsManges;
    figure();
    m_oss << m_transformations;
    figure();
    m_oss << taille;
    figure();
    return textes;
}

void Score::afficherScores(sf::RenderWindow& App, Personnage& Joueur)
{
    // Closed during the game-over picture: nobody is left to read the figures.
    if (!App.isOpen())
        return;

    // Taken as the screen opens: the game's time includes its pauses and the
    // game-over picture.
    const double dureePartie = getDureePartie();

    // Read afresh at each game over; a file that is missing or unreadable
    // leaves that part of the screen empty.
    sf::Font Font;
    // Text in a font that did not load still leaves a dot where each figure
    // starts: without the font the figures are left out.
    const bool policeLue = Fonctions::chargerFichier(Font, POLICE);
    const std::array<sf::Text, 6> textes = textesScores(Font, dureePartie, Joueur.getTaille());
    sf::Texture Background_;
    Fonctions::chargerFichier(Background_, FOND_STATISTIQUES);
    Background_.setSmooth(false);
    const sf::Sprite Background(Background_);

    while (App.isOpen())
    {
        // One event a frame: what comes after the one that ends the screen
        // stays queued for the game.
        sf::Event Event;
        if (App.pollEvent(Event) && fermeLesStatistiques(App, Event))
            return;

        App.clear(sf::Color(0, 0, 0, 255));
        App.draw(Background);
        if (policeLue)
            for (const sf::Text& texte : textes)
                App.draw(texte);
        App.display();
    }
}

double Score::getScore() const
{
    return m_score;
}

float Score::getMultiplier() const
{
    return m_multiplier;
}

int Score::getObjetsManges() const
{
    return m_objetsManges;
}

int Score::getTransformations() const
{
    return m_transformations;
}

float Score::getDureePartie() const
{
    return m_ClockPartie.getElapsedTime();
}

const sf::Text& Score::getTexteScore() const
{
    return m_Score;
}

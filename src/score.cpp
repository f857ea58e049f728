#include "score.hpp"

#include "fonctions.hpp"
#include "personnage.hpp"

#include <optional>
#include <utility>

namespace
{
// The score text is rebuilt four times a second at most, not every frame.
const float RAFRAICHISSEMENT_HUD = 0.25f;

// The statistics backdrop carries the captions; each figure goes just after
// its own, in the backdrop's light card (red) or dark card (white).
const sf::Color ROUGE(235, 0, 0, 255);
const sf::Color BLANC(255, 255, 255, 255);

// Scores and durations are shown without their fraction, cut toward zero.
long long tronque(double valeur)
{
    return static_cast<long long>(valeur);
}

bool fermeLesStatistiques(sf::RenderWindow& App, const sf::Event& Event)
{
    if (Event.is<sf::Event::Closed>())
    {
        App.close();
        return true;
    }
    return Event.is<sf::Event::KeyPressed>() || Event.is<sf::Event::MouseButtonReleased>();
}

// One text a figure, each made with the font it will show.
template <std::size_t... Rang>
std::array<sf::Text, sizeof...(Rang)> textesEnPolice(const sf::Font& police,
                                                     std::index_sequence<Rang...>)
{
    return {{((void)Rang, sf::Text(police))...}};
}
} // namespace

const char* const Score::POLICE = "data\\fonts\\zorlane.ttf";
const char* const Score::FOND_STATISTIQUES = "data\\graphics\\window\\stats.png";
const Score::PlaceTexte Score::PLACE_HUD = {{10.f, 10.f}, 15, sf::Color(0, 0, 0, 255)};

const std::array<Score::PlaceTexte, Score::NOMBRE_FIGURES> Score::PLACES_STATISTIQUES = {{
    {{390.f, 110.f}, 30, ROUGE}, // score
    {{390.f, 155.f}, 18, ROUGE}, // multiplier
    {{390.f, 187.f}, 12, ROUGE}, // duration
    {{460.f, 240.f}, 18, BLANC}, // pickups eaten
    {{460.f, 272.f}, 18, BLANC}, // transformations
    {{460.f, 305.f}, 18, BLANC}, // length
}};

Score::Score(sf::Font* Font)
    : m_objetsManges(0), m_transformations(0), m_score(0.0), m_multiplier(1.f),
      // The text only keeps the font's address: the controller loads the font
      // after building the score, and the text shows it once it is there. A
      // score with no font (the playfield's and the pickups' tests make some)
      // keeps a text in the empty font, which is never drawn.
      m_Score(Font != nullptr ? *Font : Fonctions::policeVide()), m_Font(Font)
{
    m_Score.setFillColor(PLACE_HUD.couleur);
    m_Score.setPosition(PLACE_HUD.position);
    m_Score.setCharacterSize(PLACE_HUD.taille);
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
        m_Score.setString(texteHud());
        m_Clock.restart();
    }
    if (m_Font != nullptr && Fonctions::policeOuverte(*m_Font))
        App->draw(m_Score);
}

std::string Score::texteHud() const
{
    m_oss.str("");
    m_oss << "SCORE : " << tronque(m_score) << "\n\nCOMBO : " << m_multiplier;
    return m_oss.str();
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

std::array<sf::Text, Score::NOMBRE_FIGURES> Score::textesScores(const sf::Font& Font,
                                                                double dureePartie, int taille)
{
    std::array<sf::Text, NOMBRE_FIGURES> textes =
        textesEnPolice(Font, std::make_index_sequence<NOMBRE_FIGURES>());
    // Makes what the stream holds that figure, in its place, and empties the stream.
    const auto figure = [&](Figure rang)
    {
        const PlaceTexte& place = PLACES_STATISTIQUES[rang];
        sf::Text& texte = textes[rang];
        texte.setString(m_oss.str());
        texte.setPosition(place.position);
        texte.setCharacterSize(place.taille);
        texte.setFillColor(place.couleur);
        m_oss.str("");
    };
    m_oss.str("");
    m_oss << tronque(m_score) << " points";
    figure(FIGURE_SCORE);
    m_oss << m_multiplier << " X";
    figure(FIGURE_MULTIPLICATEUR);
    m_oss << tronque(dureePartie) << " secs";
    figure(FIGURE_DUREE);
    m_oss << m_objetsManges;
    figure(FIGURE_OBJETS);
    m_oss << m_transformations;
    figure(FIGURE_TRANSFORMATIONS);
    m_oss << taille;
    figure(FIGURE_LONGUEUR);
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
    const std::array<sf::Text, NOMBRE_FIGURES> textes =
        textesScores(Font, dureePartie, Joueur.getTaille());
    sf::Texture Background_;
    Fonctions::chargerFichier(Background_, FOND_STATISTIQUES);
    Background_.setSmooth(false);
    const sf::Sprite Background(Background_);

    while (App.isOpen())
    {
        // One event a frame: what comes after the one that ends the screen
        // stays queued for the game.
        const std::optional<sf::Event> Event = App.pollEvent();
        if (Event && fermeLesStatistiques(App, *Event))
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

#include "InfSystem.hpp"

#include "fonctions.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"

namespace
{
const char* const INTRO = "data\\graphics\\window\\intro.png";
const char* const GAME_OVER = "data\\graphics\\window\\gameover.png";
const char* const SON_GAME_OVER = "data\\sounds\\GameOver.ogg";
const char* const MUSIQUE_JEU = "data\\sounds\\bgm.ogg";

// Steering keys of the play state, with the keypad direction each one asks for.
struct ToucheDirection
{
    sf::Keyboard::Key touche;
    int direction;
};
const ToucheDirection TOUCHES_DIRECTION[] = {
    {sf::Keyboard::Z, Personnage::HAUT},   {sf::Keyboard::Up, Personnage::HAUT},
    {sf::Keyboard::Q, Personnage::GAUCHE}, {sf::Keyboard::Left, Personnage::GAUCHE},
    {sf::Keyboard::S, Personnage::BAS},    {sf::Keyboard::Down, Personnage::BAS},
    {sf::Keyboard::D, Personnage::DROITE}, {sf::Keyboard::Right, Personnage::DROITE},
};

// Test keys of the play state.
struct ToucheTest
{
    sf::Keyboard::Key touche;
    void (*effet)(Personnage&, Map&);
};
const ToucheTest TOUCHES_TEST[] = {
    {sf::Keyboard::F1, [](Personnage& p, Map&) { p.ajoutterQueue(1); }},
    {sf::Keyboard::F2, [](Personnage&, Map& m) { m.creerEntity(1); }},
    {sf::Keyboard::F3, [](Personnage& p, Map&) { p.activerNormalMode(); }},
    {sf::Keyboard::F4, [](Personnage& p, Map&) { p.activerHardcoreMode(); }},
    {sf::Keyboard::F5, [](Personnage& p, Map&) { p.activerMeatMode(); }},
    {sf::Keyboard::F6, [](Personnage& p, Map&) { p.activerCortexMode(); }},
    {sf::Keyboard::Add, [](Personnage& p, Map&) { p.augmenterTempsEntreDeplacement(0.1f); }},
    {sf::Keyboard::Subtract, [](Personnage& p, Map&) { p.reduireTempsEntreDeplacement(0.1f); }},
};

bool estRelacheSur(const sf::Event& Event, const sf::Sprite& bouton)
{
    return Event.type == sf::Event::MouseButtonReleased &&
           Fonctions::collisionSourisSprite(Event.mouseButton.x, Event.mouseButton.y, bouton);
}

bool estEchap(const sf::Event& Event)
{
    return Event.type == sf::Event::KeyPressed && Event.key.code == sf::Keyboard::Escape;
}

void placer(sf::Sprite& sprite, const sf::Texture& image, float x, float y)
{
    sprite.setTexture(image);
    sprite.setPosition(x, y);
}
} // namespace

const char* const InfSystem::TITRE_JEU = "Projet ZORLANE - TEST VERSION - v.0.2.20";
const char* const InfSystem::TITRE_OUTRO = "ZORLANE";

InfSystem::InfSystem(sf::RenderWindow& app, RessourceManager& manager)
    : m_etat(ETAT_MENU), m_oss(std::ios::out), m_App(app), m_RManager(manager),
      m_Personnage(new Personnage), m_Score(new Score(&m_Font)), m_dureeImage(0.f),
      m_imageAffichee(false)
{
    m_RManager.chargerSoundBuffer("data\\sounds\\croc.wav");
    m_RManager.chargerSoundBuffer(SON_GAME_OVER);
    m_Map.charger(&m_RManager, &m_App, m_Score);
    m_Personnage->charger(&m_App, &m_RManager);
    m_Font.loadFromFile(Fonctions::cheminFichier("data\\fonts\\zorlane.ttf"));
    m_App.setFramerateLimit(60);

    m_FPS.setFont(m_Font);
    m_FPS.setFillColor(sf::Color(0, 0, 0, 255));
    m_FPS.setPosition(700.f, 10.f);
    m_FPS.setCharacterSize(15);

    placer(m_PAUSE_background, *m_RManager.getImage("data\\graphics\\window\\menu.png"), 0.f, 0.f);
    placer(m_PAUSE_continuer, *m_RManager.getImage("data\\graphics\\window\\continuer.png"), 300.f,
           150.f);
    placer(m_PAUSE_retour, *m_RManager.getImage("data\\graphics\\window\\retourmenu.png"), 300.f,
           275.f);
    placer(m_MENU_background, *m_RManager.getImage("data\\graphics\\window\\background.png"), 0.f,
           0.f);
    placer(m_MENU_commencer, *m_RManager.getImage("data\\graphics\\window\\commencer.png"), 300.f,
           150.f);
    placer(m_MENU_quitter, *m_RManager.getImage("data\\graphics\\window\\quitter.png"), 300.f,
           275.f);
}

InfSystem::~InfSystem()
{
    delete m_Personnage;
    delete m_Score;
}

void InfSystem::creerFenetre(sf::RenderWindow& App, const std::string& titre, sf::Uint32 style)
{
    App.create(sf::VideoMode(Map::LARGEUR, Map::HAUTEUR, 32), titre, style,
               sf::ContextSettings(24, 8, 0));
    App.setFramerateLimit(60);
    // The window library centres new windows vertically by the screen's width,
    // which puts them partly off a wide screen.
    const sf::VideoMode bureau = sf::VideoMode::getDesktopMode();
    App.setPosition(sf::Vector2i((static_cast<int>(bureau.width) - Map::LARGEUR) / 2,
                                 (static_cast<int>(bureau.height) - Map::HAUTEUR) / 2));
}

void InfSystem::start()
{
    m_RManager.afficheImageEnDegrade(m_App, INTRO, 1.f, 2.f);
    // On X11 a close button alone brings no title bar; neither allows resizing.
    creerFenetre(m_App, TITRE_JEU, sf::Style::Titlebar | sf::Style::Close);
    jeu();
}

void InfSystem::jeu()
{
    while (m_App.isOpen())
        image();
}

void InfSystem::image()
{
    sf::Event Event;
    while (m_App.pollEvent(Event))
        if (!checkEvent(Event))
            stop();

    m_App.clear(sf::Color(0, 0, 0, 255));
    action();
    afficher();
    if (m_ClockFPS.getElapsedTime() > 1.f)
        rafraichirFPS();
    m_App.draw(m_FPS);
    m_App.display();

    // The first display of the loop has no display before it to measure from.
    if (m_imageAffichee)
        m_dureeImage = m_ClockImage.getElapsedTime();
    m_imageAffichee = true;
    m_ClockImage.restart();
}

void InfSystem::rafraichirFPS()
{
    // Until a frame has been displayed there is no frame time: the text keeps
    // what it showed and the refresh comes with the next frame.
    if (!(m_dureeImage > 0.f))
        return;
    m_oss.str("");
    m_oss << "FPS : " << static_cast<long long>(1.f / m_dureeImage);
    m_FPS.setString(m_oss.str());
    m_ClockFPS.restart();
}

void InfSystem::stop()
{
    m_etat = ETAT_STOP;
    creerFenetre(m_App, TITRE_OUTRO, sf::Style::None);
    m_RManager.afficheImageEnDegrade(m_App, INTRO, 1.f, 2.f);
    m_App.close();
}

void InfSystem::action()
{
    if (m_etat != ETAT_JEU)
        return;

    m_Map.collisionAvecEntity(*m_Personnage);
    // bouger looks for the body where the head stood before its step. In the
    // many frames without a step that answer still holds, and only a step
    // calls for a second look, where the head now stands. The player only
    // ever steers with the four directions, so a step always moves the head.
    const sf::Vector2f avant = m_Personnage->getPosition();
    const bool intact = m_Personnage->bouger();
    const bool aBouge = m_Personnage->getPosition() != avant;
    const bool touche = aBouge ? m_Personnage->collision() : !intact;
    const bool perdu = touche || !m_Map.peuxContinuer(*m_Personnage);
    if (perdu)
    {
        m_etat = ETAT_MENU;
        m_RManager.pauseBGM();
        m_RManager.joueSon(SON_GAME_OVER);
        m_RManager.afficheImageEnDegrade(m_App, GAME_OVER, 1.f, 2.f);
        m_Score->afficherScores(m_App, *m_Personnage);
        m_Map.reinitialiser();
        m_Personnage->reinitialiser();
    }
    m_Map.actionEntity();
}

void InfSystem::afficher()
{
    switch (m_etat)
    {
    case ETAT_JEU:
        m_Map.afficherBackground();
        m_Personnage->afficher();
        m_Map.afficherEntity();
        m_Score->afficher(&m_App);
        break;
    case ETAT_PAUSE:
        m_App.draw(m_PAUSE_background);
        m_App.draw(m_PAUSE_continuer);
        m_App.draw(m_PAUSE_retour);
        break;
    case ETAT_MENU:
        m_App.draw(m_MENU_background);
        m_App.draw(m_MENU_commencer);
        m_App.draw(m_MENU_quitter);
        break;
    default:
        break;
    }
}

bool InfSystem::checkEvent(const sf::Event& Event)
{
    if (Event.type == sf::Event::Closed)
        return false;

    switch (m_etat)
    {
    case ETAT_JEU:
        if (Event.type == sf::Event::KeyPressed)
            toucheEnJeu(Event.key.code);
        return true;

    case ETAT_PAUSE:
        if (estRelacheSur(Event, m_PAUSE_continuer) || estEchap(Event))
        {
            m_etat = ETAT_JEU;
            m_RManager.reprendreBGM();
        }
        else if (estRelacheSur(Event, m_PAUSE_retour))
        {
            m_etat = ETAT_MENU;
            m_Map.reinitialiser();
            m_Personnage->reinitialiser();
            m_Score->reinitialiser();
        }
        return true;

    case ETAT_MENU:
        if (estRelacheSur(Event, m_MENU_commencer))
        {
            m_etat = ETAT_JEU;
            m_RManager.changerBGM(MUSIQUE_JEU);
            m_Score->reinitialiser();
            return true;
        }
        return !(estRelacheSur(Event, m_MENU_quitter) || estEchap(Event));

    default:
        return true;
    }
}

void InfSystem::toucheEnJeu(sf::Keyboard::Key touche)
{
    if (touche == sf::Keyboard::Escape)
    {
        m_etat = ETAT_PAUSE;
        m_RManager.pauseBGM();
        return;
    }
    for (const ToucheTest& t : TOUCHES_TEST)
        if (t.touche == touche)
            return t.effet(*m_Personnage, m_Map);
    for (const ToucheDirection& d : TOUCHES_DIRECTION)
        if (d.touche == touche)
            return m_Personnage->setDirection(d.direction);
}

int InfSystem::getEtat() const
{
    return m_etat;
}

const sf::Text& InfSystem::getFPS() const
{
    return m_FPS;
}

const Personnage& InfSystem::getPersonnage() const
{
    return *m_Personnage;
}

const sf::Sprite& InfSystem::getBouton(int etat, int rang) const
{
    if (etat == ETAT_PAUSE)
        return rang == 0 ? m_PAUSE_continuer : m_PAUSE_retour;
    return rang == 0 ? m_MENU_commencer : m_MENU_quitter;
}

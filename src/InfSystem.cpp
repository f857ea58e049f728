#include "InfSystem.hpp"

#include "fonctions.hpp"
#include "personnage.hpp"
#include "plateforme.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"

namespace
{
const char* const INTRO = "data\\graphics\\window\\intro.png";
const char* const SON_GAME_OVER = "data\\sounds\\GameOver.ogg";
const char* const MUSIQUE_JEU = "data\\sounds\\bgm.ogg";

bool estRelacheSur(const sf::Event& Event, const sf::Sprite& bouton)
{
    const auto* relache = Event.getIf<sf::Event::MouseButtonReleased>();
    return relache != nullptr &&
           Fonctions::collisionSourisSprite(relache->position.x, relache->position.y, bouton);
}

bool estEchap(const sf::Event& Event)
{
    const auto* touche = Event.getIf<sf::Event::KeyPressed>();
    return touche != nullptr && touche->code == sf::Keyboard::Key::Escape;
}

EcranMenu construireMenu(RessourceManager& manager, const InfSystem::PlanMenu& plan)
{
    EcranMenu ecran;
    ecran.fond.setTexture(*manager.getImage(plan.fond), true);
    ecran.haut.setTexture(*manager.getImage(plan.haut), true);
    ecran.haut.setPosition(InfSystem::PLACE_HAUT);
    ecran.bas.setTexture(*manager.getImage(plan.bas), true);
    ecran.bas.setPosition(InfSystem::PLACE_BAS);
    return ecran;
}

void dessiner(sf::RenderWindow& App, const EcranMenu& ecran)
{
    App.draw(ecran.fond);
    App.draw(ecran.haut);
    App.draw(ecran.bas);
}
} // namespace

const std::array<InfSystem::ToucheDirection, 8> InfSystem::TOUCHES_DIRECTION = {{
    {sf::Keyboard::Key::Z, Personnage::HAUT},
    {sf::Keyboard::Key::Up, Personnage::HAUT},
    {sf::Keyboard::Key::Q, Personnage::GAUCHE},
    {sf::Keyboard::Key::Left, Personnage::GAUCHE},
    {sf::Keyboard::Key::S, Personnage::BAS},
    {sf::Keyboard::Key::Down, Personnage::BAS},
    {sf::Keyboard::Key::D, Personnage::DROITE},
    {sf::Keyboard::Key::Right, Personnage::DROITE},
}};

const std::array<InfSystem::ToucheTest, 8> InfSystem::TOUCHES_TEST = {{
    {sf::Keyboard::Key::F1, "GRANDIR", [](Personnage& p, Map&) { p.ajoutterQueue(1); }},
    {sf::Keyboard::Key::F2, "ENTITE", [](Personnage&, Map& m) { m.creerEntity(1); }},
    {sf::Keyboard::Key::F3, "NORMAL", [](Personnage& p, Map&) { p.activerNormalMode(); }},
    {sf::Keyboard::Key::F4, "HARDCORE", [](Personnage& p, Map&) { p.activerHardcoreMode(); }},
    {sf::Keyboard::Key::F5, "MEAT", [](Personnage& p, Map&) { p.activerMeatMode(); }},
    {sf::Keyboard::Key::F6, "CORTEX", [](Personnage& p, Map&) { p.activerCortexMode(); }},
    {sf::Keyboard::Key::Add, "PLUS_LENT",
     [](Personnage& p, Map&) { p.augmenterTempsEntreDeplacement(PAS_VITESSE_TEST); }},
    {sf::Keyboard::Key::Subtract, "PLUS_VITE",
     [](Personnage& p, Map&) { p.reduireTempsEntreDeplacement(PAS_VITESSE_TEST); }},
}};

// The version is the project's, given by the build.
const char* const InfSystem::TITRE_JEU = "Projet ZORLANE - TEST VERSION - v." ZORLANE_VERSION;
const char* const InfSystem::TITRE_OUTRO = "ZORLANE";
const sf::Vector2f InfSystem::PLACE_HAUT(300.f, 150.f);
// The upper button starts at y 150 and this one at 275: an upper picture taller than 125 pixels
// would overlap it, and checkEvent tests the upper one first.
const sf::Vector2f InfSystem::PLACE_BAS(300.f, 275.f);
// Both screens put their buttons at the same places, one above the other.
const InfSystem::PlanMenu InfSystem::PLAN_PAUSE = {"data\\graphics\\window\\menu.png",
                                                   "data\\graphics\\window\\continuer.png",
                                                   "data\\graphics\\window\\retourmenu.png"};
const InfSystem::PlanMenu InfSystem::PLAN_MENU = {"data\\graphics\\window\\background.png",
                                                  "data\\graphics\\window\\commencer.png",
                                                  "data\\graphics\\window\\quitter.png"};
const char* const InfSystem::IMAGE_GAME_OVER = "data\\graphics\\window\\gameover.png";
const sf::Vector2f InfSystem::PLACE_FPS(700.f, 10.f);

InfSystem::InfSystem(sf::RenderWindow& app, RessourceManager& manager)
    : m_etat(ETAT_MENU), m_oss(std::ios::out), m_App(app), m_RManager(manager),
      m_Personnage(new Personnage), m_Score(new Score(&m_Font)), m_dureeTrame(0.f),
      m_trameAffichee(false)
{
    m_RManager.chargerSoundBuffer("data\\sounds\\croc.wav");
    m_RManager.chargerSoundBuffer(SON_GAME_OVER);
    m_Map.charger(&m_RManager, &m_App, m_Score);
    m_Personnage->charger(&m_App, &m_RManager);
    Fonctions::chargerFichier(m_Font, Score::POLICE);
    // The frame-rate cap comes with every creation of the window (creerFenetre).

    m_FPS.setFillColor(sf::Color(0, 0, 0, 255));
    m_FPS.setPosition(PLACE_FPS);
    m_FPS.setCharacterSize(TAILLE_FPS);

    m_PAUSE = construireMenu(m_RManager, PLAN_PAUSE);
    m_MENU = construireMenu(m_RManager, PLAN_MENU);
}

InfSystem::~InfSystem()
{
    delete m_Personnage;
    delete m_Score;
}

void InfSystem::start()
{
    m_RManager.afficheImageEnDegrade(m_App, INTRO, TEMPS_TRANSITION, TEMPS_AFFICHAGE);
    // On X11 a close button alone brings no title bar; neither allows resizing.
    Plateforme::creerFenetre(m_App, TITRE_JEU, sf::Style::Titlebar | sf::Style::Close);
    jeu();
}

void InfSystem::jeu()
{
    while (m_App.isOpen())
        trame();
}

void InfSystem::trame()
{
    m_RManager.surveillerAppareil();
    while (const std::optional<sf::Event> Event = m_App.pollEvent())
        if (!checkEvent(*Event))
            stop();

    m_App.clear(sf::Color(0, 0, 0, 255));
    action();
    afficher();
    if (m_ClockFPS.getElapsedTime() > 1.f)
        rafraichirFPS();
    if (Fonctions::policeOuverte(m_Font))
        m_App.draw(m_FPS);
    m_App.display();

    // The first display of the loop has no display before it to measure from.
    if (m_trameAffichee)
        m_dureeTrame = m_ClockTrame.getElapsedTime();
    m_trameAffichee = true;
    m_ClockTrame.restart();
}

void InfSystem::rafraichirFPS()
{
    // Until a frame has been displayed there is no frame time: the text keeps
    // what it showed and the refresh comes with the next frame.
    if (!(m_dureeTrame > 0.f))
        return;
    m_oss.str("");
    // The cast drops the fraction: a frame of 0.017 s gives 58.8 and shows 58.
    m_oss << "FPS : " << static_cast<long long>(1.f / m_dureeTrame);
    m_FPS.setString(m_oss.str());
    m_ClockFPS.restart();
}

void InfSystem::stop()
{
    m_etat = ETAT_STOP;
    Plateforme::creerFenetre(m_App, TITRE_OUTRO, sf::Style::None);
    m_RManager.afficheImageEnDegrade(m_App, INTRO, TEMPS_TRANSITION, TEMPS_AFFICHAGE);
    m_App.close();
}

void InfSystem::action()
{
    if (m_etat != ETAT_JEU)
        return;

    // Pickups are tested where the snake stands before this frame's step, so one reached by bouger
    // is handled in the next frame.
    m_Map.collisionAvecEntity(*m_Personnage);
    // bouger answers for the snake before its step; collision for after it.
    // The snake keeps the last answer, so the body is looked at once a step.
    m_Personnage->bouger();
    const bool perdu = m_Personnage->collision() || !m_Map.peuxContinuer(*m_Personnage);
    if (perdu)
    {
        // The order matters: the music is paused before the game-over sound plays, and the score
        // screen is handed the snake before it is reset. The score itself is reset only when
        // checkEvent starts the next game.
        m_etat = ETAT_MENU;
        m_RManager.pauseBGM();
        m_RManager.joueSon(SON_GAME_OVER);
        m_RManager.afficheImageEnDegrade(m_App, IMAGE_GAME_OVER, TEMPS_TRANSITION, TEMPS_AFFICHAGE);
        m_Score->afficherScores(m_App, *m_Personnage);
        m_Map.reinitialiser();
        m_Personnage->reinitialiser();
    }
    // After a loss this runs too, on the map that has just been reset.
    m_Map.actionEntity();
}

void InfSystem::afficher()
{
    // Later draws cover earlier ones: pickups lie over the snake, and the score over both.
    // ETAT_STOP draws nothing and leaves the cleared black.
    switch (m_etat)
    {
    case ETAT_JEU:
        m_Map.afficherBackground();
        m_Personnage->afficher();
        m_Map.afficherEntity();
        m_Score->afficher(&m_App);
        break;
    case ETAT_PAUSE:
        dessiner(m_App, m_PAUSE);
        break;
    case ETAT_MENU:
        dessiner(m_App, m_MENU);
        break;
    default:
        break;
    }
}

bool InfSystem::checkEvent(const sf::Event& Event)
{
    if (Event.is<sf::Event::Closed>())
        return false;

    switch (m_etat)
    {
    case ETAT_JEU:
        if (const auto* touche = Event.getIf<sf::Event::KeyPressed>())
            toucheEnJeu(touche->code);
        // Another window took the keyboard (alt-tab, a notification, the
        // window minimised): the snake must not run on unattended.
        else if (Event.is<sf::Event::FocusLost>())
            mettreEnPause();
        return true;

    case ETAT_PAUSE:
        if (estRelacheSur(Event, m_PAUSE.haut) || estEchap(Event))
        {
            m_etat = ETAT_JEU;
            m_RManager.reprendreBGM();
        }
        else if (estRelacheSur(Event, m_PAUSE.bas))
        {
            m_etat = ETAT_MENU;
            m_Map.reinitialiser();
            m_Personnage->reinitialiser();
            m_Score->reinitialiser();
        }
        return true;

    case ETAT_MENU:
        if (estRelacheSur(Event, m_MENU.haut))
        {
            m_etat = ETAT_JEU;
            m_RManager.changerBGM(MUSIQUE_JEU);
            m_Score->reinitialiser();
            return true;
        }
        return !(estRelacheSur(Event, m_MENU.bas) || estEchap(Event));

    default:
        return true;
    }
}

void InfSystem::mettreEnPause()
{
    m_etat = ETAT_PAUSE;
    m_RManager.pauseBGM();
}

void InfSystem::toucheEnJeu(sf::Keyboard::Key touche)
{
    if (touche == sf::Keyboard::Key::Escape)
        return mettreEnPause();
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

// The reference stays valid as long as this object, since the snake is created once in the
// constructor and freed only in the destructor.
const Personnage& InfSystem::getPersonnage() const
{
    return *m_Personnage;
}

const Map& InfSystem::getMap() const
{
    return m_Map;
}

const Score& InfSystem::getScore() const
{
    return *m_Score;
}

const EcranMenu& InfSystem::getMenu() const
{
    return m_MENU;
}

const EcranMenu& InfSystem::getPause() const
{
    return m_PAUSE;
}

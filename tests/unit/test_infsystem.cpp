#include "InfSystem.hpp"
#include "dossier_donnees.hpp"
#include "evenements_sfml.hpp"
#include "evenements_x11.hpp"
#include "horloge.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "plateforme.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// The three backgrounds and the button differ in colour, so a single pixel read from the window
// tells which screen was drawn. They are opaque, which lets the tests compare for exact equality.
const sf::Color FOND_MENU(20, 40, 160);
const sf::Color FOND_PAUSE(30, 140, 40);
const sf::Color FOND_JEU(150, 20, 20);
const sf::Color BOUTON(240, 230, 200);

sf::Event relache(sf::Vector2i point)
{
    return sf::Event::MouseButtonReleased{sf::Mouse::Button::Right, point};
}

sf::Event appui(sf::Keyboard::Key touche)
{
    return evenements_sfml::touche(touche);
}

sf::Event fermeture()
{
    return sf::Event::Closed{};
}

sf::Event focus(bool gagne)
{
    if (gagne)
        return sf::Event::FocusGained{};
    return sf::Event::FocusLost{};
}

// The menu buttons of these tests: 200 x 80, their first ten columns fully
// transparent, with one barely visible pixel (alpha 1) at the top of column 10.
const int LARGEUR_BOUTON = 200;
const int HAUTEUR_BOUTON = 80;

sf::Image bouton()
{
    sf::Image img({LARGEUR_BOUTON, HAUTEUR_BOUTON}, BOUTON);
    for (unsigned int x = 0; x < 10; ++x)
        for (unsigned int y = 0; y < HAUTEUR_BOUTON; ++y)
            img.setPixel({x, y}, sf::Color::Transparent);
    img.setPixel({10, 0}, sf::Color(BOUTON.r, BOUTON.g, BOUTON.b, 1));
    return img;
}

// The point (dx, dy) from the top-left corner of the button the menus put at place.
sf::Vector2i surLeBouton(const sf::Vector2f& place, int dx, int dy)
{
    return sf::Vector2i(place) + sf::Vector2i(dx, dy);
}

// With the sizes above this is (100, 40) from the corner, well past the ten transparent columns,
// so a click here always hits the button when it is shown.
sf::Vector2i milieuDuBouton(const sf::Vector2f& place)
{
    return surLeBouton(place, LARGEUR_BOUTON / 2, HAUTEUR_BOUTON / 2);
}

// The controller in a real play window, over its own small asset folder.
// Time is manual and creeps forward at each reading, so fades run through.
class InfSystemTest : public ::testing::Test
{
  protected:
    // The controller is built last because it takes the window and the manager by reference, and
    // its assets and the manual clock should be in place when its constructor runs.
    InfSystemTest()
    {
        const sf::Image b = bouton();
        for (const char* nom : {"commencer", "quitter", "continuer", "retourmenu"})
            DossierDonnees::image(std::string("data\\graphics\\window\\") + nom + ".png", b);
        DossierDonnees::image("data\\graphics\\window\\background.png", Map::LARGEUR, Map::HAUTEUR,
                              FOND_MENU);
        DossierDonnees::image("data\\graphics\\window\\menu.png", Map::LARGEUR, Map::HAUTEUR,
                              FOND_PAUSE);
        DossierDonnees::image("data\\graphics\\map\\background.png", Map::LARGEUR, Map::HAUTEUR,
                              FOND_JEU);
        DossierDonnees::image("data\\graphics\\window\\intro.png", Map::LARGEUR, Map::HAUTEUR);
        DossierDonnees::image("data\\graphics\\window\\gameover.png", Map::LARGEUR, Map::HAUTEUR);
        DossierDonnees::image("data\\graphics\\character\\tete.png", Personnage::PAS,
                              Personnage::PAS);
        // The body's 17-pixel cell in a 20 x 23 box, as in the game: the snake
        // can run into itself.
        DossierDonnees::image("data\\graphics\\character\\corps.png", 20, 23);
        DossierDonnees::son("data\\sounds\\croc.wav", 0.1f);
        DossierDonnees::son("data\\sounds\\GameOver.ogg", 2.f);
        DossierDonnees::son("data\\sounds\\bgm.ogg", 3.f);

        Horloge::utiliserTempsManuel();
        // Coarse enough for a fade to end within a few dozen frames at 60 fps.
        Horloge::avancerAChaqueLecture(0.02);
        Plateforme::creerFenetre(m_fenetre, InfSystem::TITRE_JEU,
                                 sf::Style::Titlebar | sf::Style::Close);
        m_systeme = std::make_unique<InfSystem>(m_fenetre, m_manager);
    }
    ~InfSystemTest() override
    {
        // Destroys the controller while time is still manual. Left to the member destructors, it
        // would go only after this body had already switched the clock back.
        m_systeme.reset();
        Horloge::utiliserTempsReel();
    }

    const Personnage& snake() const
    {
        return m_systeme->getPersonnage();
    }

    sf::Color pixelAffiche(sf::Vector2i point)
    {
        m_systeme->trame();
        sf::Texture capture;
        EXPECT_TRUE(capture.resize({Map::LARGEUR, Map::HAUTEUR}));
        capture.update(m_fenetre);
        return capture.copyToImage().getPixel(sf::Vector2u(point));
    }

    // Up from the start until the head leaves the field and the game ends.
    void sortirParLeHaut()
    {
        m_systeme->checkEvent(appui(sf::Keyboard::Key::F1));
        m_systeme->checkEvent(appui(sf::Keyboard::Key::Up));
        // The head starts at y 85 and climbs 17 pixels a step; the field ends
        // 17 pixels above the window.
        for (int pas = 0; pas < 10 && m_systeme->getEtat() == InfSystem::ETAT_JEU; ++pas)
        {
            Horloge::avancer(0.2);
            m_systeme->action();
        }
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries
    // on and its own checks fail too.
    void commencer()
    {
        ASSERT_TRUE(m_systeme->checkEvent(relache(milieuDuBouton(InfSystem::PLACE_HAUT))));
        ASSERT_EQ(m_systeme->getEtat(), InfSystem::ETAT_JEU);
    }

    // Members are destroyed in reverse order: the controller goes before the manager and the
    // window it refers to, and the asset folder goes last. The folder also has to exist before the
    // constructor body writes files into it.
    DossierDonnees m_dossier;
    sf::RenderWindow m_fenetre;
    RessourceManager m_manager;
    std::unique_ptr<InfSystem> m_systeme;
};

TEST_F(InfSystemTest, StartsInTheMenuWithEverythingInPlace)
{
    EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_MENU);
    EXPECT_TRUE(m_systeme->getFPS().getString().isEmpty());
    EXPECT_EQ(snake().getTaille(), 7);
    for (const EcranMenu* ecran : {&m_systeme->getMenu(), &m_systeme->getPause()})
    {
        EXPECT_EQ(ecran->fond.getPosition(), sf::Vector2f(0, 0));
        EXPECT_EQ(ecran->haut.getPosition(), InfSystem::PLACE_HAUT);
        EXPECT_EQ(ecran->bas.getPosition(), InfSystem::PLACE_BAS);
    }
    // The two sounds of the game are loaded before anything plays them.
    EXPECT_GT(m_manager.getSoudBuffer("data\\sounds\\GameOver.ogg")->getSampleCount(), 0u);
}

TEST_F(InfSystemTest, EventsWalkTheStateTable)
{
    struct Pas
    {
        const char* quoi;
        sf::Event evenement;
        bool continuer;
        int etat;
        sf::SoundSource::Status musique;
    };
    using S = sf::SoundSource::Status;
    const int MENU = InfSystem::ETAT_MENU, JEU = InfSystem::ETAT_JEU, PAUSE = InfSystem::ETAT_PAUSE;
    const sf::Vector2f HAUT = InfSystem::PLACE_HAUT, BAS = InfSystem::PLACE_BAS;
    const int L = LARGEUR_BOUTON, H = HAUTEUR_BOUTON;
    const Pas pas[] = {
        {"menu: other key", appui(sf::Keyboard::Key::F1), true, MENU, S::Stopped},
        {"menu: focus lost", focus(false), true, MENU, S::Stopped},
        {"menu: Escape quits", appui(sf::Keyboard::Key::Escape), false, MENU, S::Stopped},
        {"menu: quit button", relache(milieuDuBouton(BAS)), false, MENU, S::Stopped},
        {"menu: transparent column of start", relache(surLeBouton(HAUT, 5, H / 2)), true, MENU,
         S::Stopped},
        {"menu: just right of start", relache(surLeBouton(HAUT, L, H / 2)), true, MENU, S::Stopped},
        {"menu: just below start", relache(surLeBouton(HAUT, L / 2, H)), true, MENU, S::Stopped},
        {"menu: between the buttons", relache(surLeBouton(HAUT, L / 2, H + 20)), true, MENU,
         S::Stopped},
        {"menu: start, faint top-left pixel", relache(surLeBouton(HAUT, 10, 0)), true, JEU,
         S::Playing},
        {"play: Escape pauses", appui(sf::Keyboard::Key::Escape), true, PAUSE, S::Paused},
        {"pause: other key", appui(sf::Keyboard::Key::Enter), true, PAUSE, S::Paused},
        {"pause: Escape resumes", appui(sf::Keyboard::Key::Escape), true, JEU, S::Playing},
        {"play: focus lost pauses", focus(false), true, PAUSE, S::Paused},
        {"pause: focus lost again", focus(false), true, PAUSE, S::Paused},
        {"pause: focus back", focus(true), true, PAUSE, S::Paused},
        {"pause: Escape resumes after focus", appui(sf::Keyboard::Key::Escape), true, JEU,
         S::Playing},
        {"play: focus gained", focus(true), true, JEU, S::Playing},
        {"play: mouse release", relache(milieuDuBouton(HAUT)), true, JEU, S::Playing},
        {"play: Escape pauses again", appui(sf::Keyboard::Key::Escape), true, PAUSE, S::Paused},
        {"pause: transparent column", relache(surLeBouton(HAUT, 5, H / 2)), true, PAUSE, S::Paused},
        {"pause: resume, far corner", relache(surLeBouton(HAUT, L - 1, H - 1)), true, JEU,
         S::Playing},
        {"play: pause", appui(sf::Keyboard::Key::Escape), true, PAUSE, S::Paused},
        {"pause: back to menu", relache(milieuDuBouton(BAS)), true, MENU, S::Paused},
        {"menu: close request", fermeture(), false, MENU, S::Paused},
    };
    for (const Pas& p : pas)
    {
        SCOPED_TRACE(p.quoi);
        EXPECT_EQ(m_systeme->checkEvent(p.evenement), p.continuer);
        EXPECT_EQ(m_systeme->getEtat(), p.etat);
        EXPECT_EQ(m_manager.getBGM().getStatus(), p.musique);
    }
    EXPECT_EQ(m_manager.getCheminBGM(), "data\\sounds\\bgm.ogg");
}

TEST_F(InfSystemTest, AnotherWindowTakingTheFocusPausesPlayInTheNextFrame)
{
    commencer();
    evenements_x11::perteFocus(m_fenetre);
    m_systeme->trame();
    EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_PAUSE);
    EXPECT_EQ(m_manager.getBGM().getStatus(), sf::Music::Status::Paused);
    // Back in the menu, losing the focus changes nothing.
    m_systeme->checkEvent(relache(milieuDuBouton(InfSystem::PLACE_BAS)));
    evenements_x11::perteFocus(m_fenetre);
    m_systeme->trame();
    EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_MENU);
}

TEST(PlaceFenetre, CentredButNeverOffTheTopLeftOfTheScreen)
{
    // A screen size and the window position expected for it. Each axis is centred with integer
    // division and held at 0 by itself: 640 x 480 gives x = 0 but still centres y, and one spare
    // pixel gives 1 / 2 = 0.
    struct Cas
    {
        sf::Vector2u ecran;
        sf::Vector2i place;
    };
    const Cas cas[] = {
        {{1024, 768}, {(1024 - Map::LARGEUR) / 2, (768 - Map::HAUTEUR) / 2}},
        {{1920, 1080}, {(1920 - Map::LARGEUR) / 2, (1080 - Map::HAUTEUR) / 2}},
        {{Map::LARGEUR, Map::HAUTEUR}, {0, 0}},
        {{640, 480}, {0, (480 - Map::HAUTEUR) / 2}},
        {{Map::LARGEUR + 1, Map::HAUTEUR + 1}, {0, 0}},
        {{320, 200}, {0, 0}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Plateforme::placeFenetre(c.ecran), c.place) << c.ecran.x << "x" << c.ecran.y;
}

TEST_F(InfSystemTest, CloseRequestsStopInEveryState)
{
    EXPECT_FALSE(m_systeme->checkEvent(fermeture()));
    commencer();
    EXPECT_FALSE(m_systeme->checkEvent(fermeture()));
    m_systeme->checkEvent(appui(sf::Keyboard::Key::Escape));
    ASSERT_EQ(m_systeme->getEtat(), InfSystem::ETAT_PAUSE);
    EXPECT_FALSE(m_systeme->checkEvent(fermeture()));
}

TEST_F(InfSystemTest, StartingAGameRestartsTheMusic)
{
    commencer();
    m_systeme->checkEvent(appui(sf::Keyboard::Key::Escape));
    m_systeme->checkEvent(relache(milieuDuBouton(InfSystem::PLACE_BAS)));
    ASSERT_EQ(m_systeme->getEtat(), InfSystem::ETAT_MENU);
    EXPECT_EQ(m_manager.getBGM().getStatus(), sf::Music::Status::Paused);
    commencer();
    EXPECT_EQ(m_manager.getBGM().getStatus(), sf::Music::Status::Playing);
    EXPECT_LT(m_manager.getBGM().getPlayingOffset(), sf::milliseconds(200));
}

TEST_F(InfSystemTest, PlayKeysReachTheSnake)
{
    struct Cas
    {
        sf::Keyboard::Key touche;
        int taille;
        int mode;
        float vitesse;
        int direction;
    };
    const int H = Personnage::HAUT, B = Personnage::BAS, G = Personnage::GAUCHE;
    const int N = Personnage::MODE_NORMAL, HC = Personnage::MODE_HARDCORE,
              M = Personnage::MODE_MEAT, C = Personnage::MODE_CORTEX;
    // Each from a fresh snake heading left.
    const Cas cas[] = {
        {sf::Keyboard::Key::F1, 8, N, 0.3f, G},       {sf::Keyboard::Key::F3, 7, N, 0.3f, G},
        {sf::Keyboard::Key::F4, 7, HC, 0.3f, G},      {sf::Keyboard::Key::F5, 7, M, 0.3f, G},
        {sf::Keyboard::Key::F6, 7, C, 0.3f, G},       {sf::Keyboard::Key::Add, 7, N, 0.4f, G},
        {sf::Keyboard::Key::Subtract, 7, N, 0.2f, G}, {sf::Keyboard::Key::Z, 7, N, 0.3f, H},
        {sf::Keyboard::Key::Up, 7, N, 0.3f, H},       {sf::Keyboard::Key::S, 7, N, 0.3f, B},
        {sf::Keyboard::Key::Down, 7, N, 0.3f, B},     {sf::Keyboard::Key::Q, 7, N, 0.3f, G},
        {sf::Keyboard::Key::Left, 7, N, 0.3f, G},     {sf::Keyboard::Key::D, 7, N, 0.3f, G},
        {sf::Keyboard::Key::Right, 7, N, 0.3f, G},    {sf::Keyboard::Key::A, 7, N, 0.3f, G},
        {sf::Keyboard::Key::Numpad8, 7, N, 0.3f, G},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(static_cast<int>(c.touche));
        commencer();
        EXPECT_TRUE(m_systeme->checkEvent(appui(c.touche)));
        EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_JEU);
        EXPECT_EQ(snake().getTaille(), c.taille);
        EXPECT_EQ(snake().getMode(), c.mode);
        EXPECT_FLOAT_EQ(snake().getTempsEntreDeplacement(), c.vitesse);
        EXPECT_EQ(snake().getDirection(0), c.direction);

        // Back to the menu through the pause screen resets the snake.
        m_systeme->checkEvent(appui(sf::Keyboard::Key::Escape));
        m_systeme->checkEvent(relache(milieuDuBouton(InfSystem::PLACE_BAS)));
        ASSERT_EQ(m_systeme->getEtat(), InfSystem::ETAT_MENU);
        ASSERT_EQ(snake().getTaille(), 7);
        ASSERT_EQ(snake().getMode(), Personnage::MODE_NORMAL);
    }
}

TEST_F(InfSystemTest, PlayKeysDoNothingInTheMenus)
{
    const sf::Keyboard::Key touches[] = {sf::Keyboard::Key::F1, sf::Keyboard::Key::F4,
                                         sf::Keyboard::Key::Add, sf::Keyboard::Key::Z};
    for (sf::Keyboard::Key touche : touches)
        EXPECT_TRUE(m_systeme->checkEvent(appui(touche)));
    commencer();
    m_systeme->checkEvent(appui(sf::Keyboard::Key::Escape));
    for (sf::Keyboard::Key touche : touches)
        EXPECT_TRUE(m_systeme->checkEvent(appui(touche)));
    EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_PAUSE);
    EXPECT_EQ(snake().getTaille(), 7);
    EXPECT_EQ(snake().getMode(), Personnage::MODE_NORMAL);
    EXPECT_FLOAT_EQ(snake().getTempsEntreDeplacement(), 0.3f);
    EXPECT_EQ(snake().getDirection(0), Personnage::GAUCHE);
}

TEST_F(InfSystemTest, LeavingTheFieldEndsTheGame)
{
    commencer();
    // The first release cuts the game-over picture short, the second one
    // dismisses the statistics screen.
    evenements_x11::relacheBouton(m_fenetre, Map::LARGEUR / 2, Map::HAUTEUR / 2);
    evenements_x11::relacheBouton(m_fenetre, Map::LARGEUR / 2, Map::HAUTEUR / 2);
    sortirParLeHaut();
    EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_MENU);
    EXPECT_TRUE(m_fenetre.isOpen());
    EXPECT_EQ(m_manager.getBGM().getStatus(), sf::Music::Status::Paused);
    EXPECT_EQ(snake().getTaille(), 7);
    EXPECT_EQ(snake().getDirection(0), 4);

    // The game-over jingle is the effect that sounds now.
    bool jingle = false;
    for (const auto& son : m_manager.getSons())
        jingle =
            jingle || (&son->getBuffer() == m_manager.getSoudBuffer("data\\sounds\\GameOver.ogg") &&
                       son->getStatus() == sf::Sound::Status::Playing);
    EXPECT_TRUE(jingle);
}

TEST_F(InfSystemTest, ClosedDuringTheGameOverPictureSkipsTheStatistics)
{
    commencer();
    // Queued before the game ends, so the game-over picture finds it. The statistics would then
    // wait for input on a closed window, hence the check that the call returns at all.
    evenements_x11::demandeFermeture(m_fenetre);
    // Would wait for ever on an open window with no input.
    sortirParLeHaut();
    EXPECT_FALSE(m_fenetre.isOpen());
    EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_MENU);
    EXPECT_EQ(snake().getTaille(), 7);
}

TEST_F(InfSystemTest, TheFinishedGamesScoreStaysUntilTheNextGame)
{
    commencer();
    Horloge::avancer(30.0);
    evenements_x11::relacheBouton(m_fenetre, Map::LARGEUR / 2, Map::HAUTEUR / 2);
    evenements_x11::touche(m_fenetre, "a");
    sortirParLeHaut();
    ASSERT_EQ(m_systeme->getEtat(), InfSystem::ETAT_MENU);
    // Well over the 30 seconds of play since the start: the game's clock ran
    // through the game over.
    Horloge::avancerAChaqueLecture(0.0);
    EXPECT_GT(m_systeme->getScore().getDureePartie(), 30.f);
    commencer();
    EXPECT_LT(m_systeme->getScore().getDureePartie(), 0.1f);
    EXPECT_EQ(m_systeme->getScore().getMultiplier(), 1.f);
    EXPECT_EQ(m_systeme->getScore().getScore(), 0.0);
}

TEST_F(InfSystemTest, TheStepThatRunsIntoTheBodyEndsTheGameInItsFrame)
{
    commencer();
    // For the game over: a click cuts its picture short, a key ends the statistics.
    evenements_x11::relacheBouton(m_fenetre, Map::LARGEUR / 2, Map::HAUTEUR / 2);
    evenements_x11::touche(m_fenetre, "a");
    // Up, right, then down onto the body: only the third step meets it.
    const sf::Keyboard::Key virages[] = {sf::Keyboard::Key::Up, sf::Keyboard::Key::Right,
                                         sf::Keyboard::Key::Down};
    for (sf::Keyboard::Key virage : virages)
    {
        ASSERT_EQ(m_systeme->getEtat(), InfSystem::ETAT_JEU);
        m_systeme->checkEvent(appui(virage));
        // A frame without a step leaves everything as it was.
        const sf::Vector2f avant = snake().getPosition();
        m_systeme->action();
        ASSERT_EQ(snake().getPosition(), avant);
        ASSERT_EQ(m_systeme->getEtat(), InfSystem::ETAT_JEU);
        Horloge::avancer(0.2);
        m_systeme->action();
    }
    EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_MENU);
    EXPECT_EQ(snake().getTaille(), 7);
    EXPECT_EQ(snake().getPosition(), sf::Vector2f(500.f, 93.f)) << "the snake starts afresh";
}

TEST_F(InfSystemTest, EachStateDrawsItsOwnScreen)
{
    const sf::Vector2i bordGauche(5, Map::HAUTEUR / 2);
    EXPECT_EQ(pixelAffiche(bordGauche), FOND_MENU);
    EXPECT_EQ(pixelAffiche(milieuDuBouton(InfSystem::PLACE_HAUT)), BOUTON);
    EXPECT_EQ(pixelAffiche(surLeBouton(InfSystem::PLACE_HAUT, 5, HAUTEUR_BOUTON / 2)), FOND_MENU);
    commencer();
    EXPECT_EQ(pixelAffiche(bordGauche), FOND_JEU);
    m_systeme->checkEvent(appui(sf::Keyboard::Key::Escape));
    EXPECT_EQ(pixelAffiche(bordGauche), FOND_PAUSE);
    EXPECT_EQ(pixelAffiche(milieuDuBouton(InfSystem::PLACE_BAS)), BOUTON);
}

TEST_F(InfSystemTest, FrameRateTextShowsTheLastFrameOncePerSecond)
{
    // Readings must not add time here, or the intervals would no longer be the exact fractions the
    // expected rates are computed from.
    Horloge::avancerAChaqueLecture(0.0);
    // Well past a second, but no frame has been displayed yet to time.
    Horloge::avancer(2.0);
    m_systeme->trame();
    EXPECT_TRUE(m_systeme->getFPS().getString().isEmpty());
    // After this second frame the text is still empty; the third one is the first to show a rate,
    // 1 / (1/64) = 64.
    Horloge::avancer(1.0 / 64);
    m_systeme->trame();
    EXPECT_TRUE(m_systeme->getFPS().getString().isEmpty());
    // Frame times exact in binary, so that the reciprocal is exact too.
    Horloge::avancer(1.0 / 64);
    m_systeme->trame();
    EXPECT_EQ(m_systeme->getFPS().getString(), "FPS : 64");

    // The text holds for a second, and a second exactly is not yet more.
    for (int i = 0; i < 32; ++i)
    {
        // 32 frames of 1/32 second add up to exactly one second, so the text still holds. The next
        // frame, at 33/32 seconds, goes past it and shows the new rate of 32.
        Horloge::avancer(1.0 / 32);
        m_systeme->trame();
    }
    EXPECT_EQ(m_systeme->getFPS().getString(), "FPS : 64");
    Horloge::avancer(1.0 / 32);
    m_systeme->trame();
    EXPECT_EQ(m_systeme->getFPS().getString(), "FPS : 32");
}

TEST_F(InfSystemTest, StopShowsTheOutroAndClosesTheWindow)
{
    m_systeme->stop();
    EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_STOP);
    EXPECT_FALSE(m_fenetre.isOpen());
    EXPECT_TRUE(m_systeme->checkEvent(appui(sf::Keyboard::Key::Escape)));
    EXPECT_TRUE(m_systeme->checkEvent(relache(milieuDuBouton(InfSystem::PLACE_HAUT))));
    EXPECT_FALSE(m_systeme->checkEvent(fermeture()));
    EXPECT_EQ(m_systeme->getEtat(), InfSystem::ETAT_STOP);
}
} // namespace

namespace
{
TEST(InfSystemSansDonnees, RunsOnWithoutItsAssetFolder)
{
    DossierDonnees vide;
    Horloge::utiliserTempsManuel();
    Horloge::avancerAChaqueLecture(0.05);
    {
        sf::RenderWindow fenetre;
        Plateforme::creerFenetre(fenetre, InfSystem::TITRE_JEU, sf::Style::Titlebar);
        RessourceManager manager;
        InfSystem systeme(fenetre, manager);
        for (int i = 0; i < 5; ++i)
            systeme.trame();
        // Nothing to click on, but Escape still quits.
        EXPECT_TRUE(systeme.checkEvent(relache(milieuDuBouton(InfSystem::PLACE_HAUT))));
        EXPECT_EQ(systeme.getEtat(), InfSystem::ETAT_MENU);
        EXPECT_FALSE(systeme.checkEvent(appui(sf::Keyboard::Key::Escape)));
        systeme.stop();
        EXPECT_FALSE(fenetre.isOpen());
    }
    Horloge::utiliserTempsReel();
}
} // namespace

#include "dossier_donnees.hpp"
#include "evenements_x11.hpp"
#include "horloge.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace
{
const char* const POLICE = Score::POLICE;
// Written with backslashes, so every use passes through Fonctions::cheminFichier or a
// DossierDonnees helper rather than going to a loader directly.
const char* const FOND = "data\\graphics\\window\\stats.png";
const sf::Color ROUGE(235, 0, 0, 255);
const sf::Color BLANC(255, 255, 255, 255);
// Must stay more than 40 away from ROUGE, BLANC and black on at least one component, or
// pixelsProches would count the backdrop as text. Here blue is 160 away from red's, red 235 away
// from white's, and green 90 away from black's.
const sf::Color COULEUR_FOND(20, 90, 160);

// Snapshot of the four figures a Score exposes. Tables and valeurs fill it by position, so the
// order of the fields matters: swapping the two int fields would still compile but compare the
// wrong counters.
struct Valeurs
{
    double score;
    float multiplier;
    int objetsManges;
    int transformations;
};

Valeurs valeurs(const Score& s)
{
    return {s.getScore(), s.getMultiplier(), s.getObjetsManges(), s.getTransformations()};
}

// Uses EXPECT throughout, so one call reports every figure that differs and lets the calling test
// go on to its cleanup.
void attendues(const Score& s, const Valeurs& v)
{
    EXPECT_DOUBLE_EQ(s.getScore(), v.score);
    EXPECT_FLOAT_EQ(s.getMultiplier(), v.multiplier);
    EXPECT_EQ(s.getObjetsManges(), v.objetsManges);
    EXPECT_EQ(s.getTransformations(), v.transformations);
}

sf::Image capture(const sf::RenderWindow& fenetre)
{
    sf::Texture t;
    EXPECT_TRUE(t.resize(fenetre.getSize()));
    t.update(fenetre);
    return t.copyToImage();
}

// Pixels of the rectangle [x0, x1) x [y0, y1) whose colour is within 40 of c
// on each component.
int pixelsProches(const sf::Image& img, sf::Color c, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
        {
            const sf::Color p = img.getPixel(sf::Vector2u(sf::Vector2i(x, y)));
            n +=
                std::abs(p.r - c.r) <= 40 && std::abs(p.g - c.g) <= 40 && std::abs(p.b - c.b) <= 40;
        }
    return n;
}

// Runs one Score through a chain of steps, comparing all four figures after each. The steps share
// the same object, so every expected row includes the effect of the rows above it, and inserting
// or moving a step changes the rest.
TEST(Score, PointsMultiplierAndCounters)
{
    Horloge::utiliserTempsManuel();
    // Never loaded: the arithmetic needs no glyphs, only a font address for the constructor.
    sf::Font police;
    Score score(&police);
    attendues(score, {0.0, 1.f, 0, 0});
    EXPECT_EQ(score.getDureePartie(), 0.f);

    struct Pas
    {
        const char* quoi;
        std::function<void(Score&)> action;
        Valeurs apres;
    };
    // Points are weighted by the multiplier in force when they are added, and past points are not
    // revalued. From 25, 10 points at 2.25 add 22.5 and give 47.5. Both ajoutterPoints and
    // multiplierScore count one object eaten, while augmenterMultiplier counts one transformation.
    const Pas pas[] = {
        {"10 points at 1", [](Score& s) { s.ajoutterPoints(10); }, {10.0, 1.f, 1, 0}},
        {"raise by 0.5", [](Score& s) { s.augmenterMultiplier(0.5f); }, {10.0, 1.5f, 1, 1}},
        {"10 points at 1.5", [](Score& s) { s.ajoutterPoints(10); }, {25.0, 1.5f, 2, 1}},
        {"raise by 0.75", [](Score& s) { s.augmenterMultiplier(0.75f); }, {25.0, 2.25f, 2, 2}},
        {"10 points at 2.25 keep the fraction",
         [](Score& s) { s.ajoutterPoints(10); },
         {47.5, 2.25f, 3, 2}},
        {"factor, multiplier left alone",
         [](Score& s) { s.multiplierScore(2.f); },
         {95.0, 2.25f, 4, 2}},
        {"a pickup that adds points and raises the multiplier counts once in each",
         [](Score& s)
         {
             // Order matters: the 200 points are still weighted by 2.25, giving 95 + 450 = 545,
             // and only then does the multiplier rise to 2.75. Raising first would give 645.
             s.ajoutterPoints(200);
             s.augmenterMultiplier(0.5f);
         },
         {545.0, 2.75f, 5, 3}},
        {"no bound on the multiplier",
         [](Score& s)
         {
             // Forty raises of 0.75 add 30 to 2.75, and the transformation count goes from 3 to
             // 43. The next step then adds 1000 * 32.75 = 32750 to 545.
             for (int i = 0; i < 40; ++i)
                 s.augmenterMultiplier(0.75f);
         },
         {545.0, 32.75f, 5, 43}},
        {"nor on the score", [](Score& s) { s.ajoutterPoints(1000); }, {33295.0, 32.75f, 6, 43}},
    };
    for (const Pas& p : pas)
    {
        SCOPED_TRACE(p.quoi);
        p.action(score);
        attendues(score, p.apres);
    }

    Horloge::avancer(12.5);
    EXPECT_EQ(score.getDureePartie(), 12.5f);
    // A reset also restarts the game's duration, which is why 12.5 seconds drop back to 0 without
    // the clock moving.
    score.reinitialiser();
    attendues(score, {0.0, 1.f, 0, 0});
    EXPECT_EQ(score.getDureePartie(), 0.f);
    // Manual time is global to Horloge, so it has to be undone here by hand. An ASSERT placed
    // above would return early and leave later tests on the manual clock.
    Horloge::utiliserTempsReel();
}

// Pins the product to a float factor applied to a double score. With a double 1.05, 100 points
// would give 105, about 4.8e-6 too much, far beyond the 1e-12 tolerance. The gap shows on screen,
// because the figures are cut to whole points: 104 instead of 105.
TEST(Score, TheScoreFactorIsSinglePrecision)
{
    sf::Font police;
    struct Cas
    {
        int points;
        double attendu;
    };
    // 1.05 arrives as the float nearest to it, 1.0499999523...
    const Cas cas[] = {{100, 104.99999523162842}, {15, 15.749999284744263}};
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.points);
        Score score(&police);
        score.ajoutterPoints(c.points);
        score.multiplierScore(1.05f);
        EXPECT_NEAR(score.getScore(), c.attendu, 1e-12);
        // Two, because adding the points and applying the factor each count as an object eaten.
        EXPECT_EQ(score.getObjetsManges(), 2);
        EXPECT_EQ(score.getTransformations(), 0);
        EXPECT_FLOAT_EQ(score.getMultiplier(), 1.f);
    }
}

// A real window to draw in; manual time that only moves when a test says so.
class ScoreFenetre : public ::testing::Test
{
  protected:
    ScoreFenetre()
    {
        Horloge::utiliserTempsManuel();
        m_fenetre.create(sf::VideoMode({Map::LARGEUR, Map::HAUTEUR}), "score", sf::Style::None);
    }
    ~ScoreFenetre() override
    {
        Horloge::utiliserTempsReel();
    }

    // The game's own font, read from the source tree.
    static bool chargerPolice(sf::Font& police)
    {
        return police.openFromFile(Fonctions::cheminFichier(POLICE));
    }

    sf::RenderWindow m_fenetre;
};

TEST_F(ScoreFenetre, HudShowsTheFontLoadedAfterConstruction)
{
    sf::Font police;
    Score score(&police);
    const sf::Text& hud = score.getTexteScore();
    EXPECT_EQ(&hud.getFont(), &police);
    EXPECT_EQ(hud.getFillColor(), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(hud.getPosition(), sf::Vector2f(10.f, 10.f));
    EXPECT_EQ(hud.getCharacterSize(), 15u);
    EXPECT_TRUE(hud.getString().isEmpty());

    // As the controller does: the font is loaded once the score exists.
    ASSERT_TRUE(chargerPolice(police));
    Horloge::avancer(0.5);
    m_fenetre.clear(sf::Color::White);
    score.afficher(&m_fenetre);
    EXPECT_EQ(hud.getString(), "SCORE : 0\n\nCOMBO : 1");
    const sf::Image image = capture(m_fenetre);
    // Two lines of dark letters with an empty line between, in the top-left corner.
    const int encre = pixelsProches(image, sf::Color::Black, 0, 0, Map::LARGEUR, Map::HAUTEUR);
    EXPECT_GT(encre, 100);
    EXPECT_EQ(pixelsProches(image, sf::Color::Black, 10, 10, 120, 70), encre);
    EXPECT_GT(pixelsProches(image, sf::Color::Black, 10, 10, 120, 25), 30);
    EXPECT_EQ(pixelsProches(image, sf::Color::Black, 10, 30, 120, 40), 0);
    EXPECT_GT(pixelsProches(image, sf::Color::Black, 10, 40, 120, 60), 30);
}

// Follows one Score through successive refreshes. The text is rebuilt only when strictly more than
// 0.25 s has passed since the last refresh, or since construction for the first one. Changes made
// in between stay hidden until then.
TEST_F(ScoreFenetre, HudRefreshesOnlyAfterAQuarterSecond)
{
    // Left unloaded because only the string is compared here, not what is drawn.
    sf::Font police;
    Score score(&police);
    // Binary fractions, so that the clock reads exactly a quarter second.
    const double PEU = 1.0 / 128;
    struct Pas
    {
        const char* quoi;
        double avance;
        std::function<void(Score&)> action;
        const char* texte;
    };
    const auto rien = [](Score&) {};
    // The steps build on each other. After the reset, 100 points times 1.05f give just under 105,
    // shown as 104; then 10000 points at 12.75 add 127500, shown as 127604. Earlier, 10 + 3 * 2.25
    // = 16.75 is shown as 16.
    const Pas pas[] = {
        {"exactly a quarter second is not yet due", 0.25, rien, ""},
        {"just past it", PEU, rien, "SCORE : 0\n\nCOMBO : 1"},
        {"a change waits for the next refresh", 0.125,
         [](Score& s)
         {
             s.ajoutterPoints(10);
             s.augmenterMultiplier(1.f);
         },
         "SCORE : 0\n\nCOMBO : 1"},
        {"again exactly a quarter second since the refresh", 0.125, rien, "SCORE : 0\n\nCOMBO : 1"},
        {"whole multiplier without a decimal point", PEU, rien, "SCORE : 10\n\nCOMBO : 2"},
        {"fractions: the score cut, the multiplier in full", 0.5,
         [](Score& s)
         {
             s.augmenterMultiplier(0.25f);
             s.ajoutterPoints(3);
         },
         "SCORE : 16\n\nCOMBO : 2.25"},
        {"the 1.05 factor just short of 105", 0.5,
         [](Score& s)
         {
             s.reinitialiser();
             s.ajoutterPoints(100);
             s.multiplierScore(1.05f);
         },
         "SCORE : 104\n\nCOMBO : 1"},
        {"a large score in whole digits", 0.5,
         [](Score& s)
         {
             s.augmenterMultiplier(11.75f);
             s.ajoutterPoints(10000);
         },
         "SCORE : 127604\n\nCOMBO : 12.75"},
        {"a reset shows only at the next refresh", 0.125, [](Score& s) { s.reinitialiser(); },
         "SCORE : 127604\n\nCOMBO : 12.75"},
        {"", 0.25, rien, "SCORE : 0\n\nCOMBO : 1"},
    };
    for (const Pas& p : pas)
    {
        SCOPED_TRACE(p.quoi);
        // The clock moves before the action, so the change and the drawing fall at the same
        // instant and the change itself never delays or hastens a refresh.
        Horloge::avancer(p.avance);
        p.action(score);
        score.afficher(&m_fenetre);
        EXPECT_EQ(score.getTexteScore().getString().toAnsiString(), p.texte);
    }
}

TEST_F(ScoreFenetre, StatisticsFiguresFormatsAndPlaces)
{
    sf::Font police;
    struct Cas
    {
        const char* quoi;
        std::function<void(Score&)> partie;
        double duree;
        int taille;
        const char* textes[6];
    };
    const Cas cas[] = {
        {"a game just started",
         [](Score&) {},
         0.0,
         7,
         {"0 points", "1 X", "0 secs", "0", "0", "7"}},
        {"fractions are cut, the multiplier is not",
         [](Score& s)
         {
             s.augmenterMultiplier(1.25f);
             s.ajoutterPoints(55);
         },
         59.99,
         12,
         {"123 points", "2.25 X", "59 secs", "1", "1", "12"}},
        {"123.9 is 123 points",
         [](Score& s)
         {
             s.ajoutterPoints(1239);
             s.multiplierScore(0.1f);
         },
         0.999,
         8,
         {"123 points", "1 X", "0 secs", "2", "0", "8"}},
        {"large figures",
         [](Score& s)
         {
             s.augmenterMultiplier(11.75f);
             s.ajoutterPoints(10000);
             for (int i = 0; i < 150; ++i)
                 s.ajoutterPoints(1);
         },
         3725.4,
         1234,
         {"129412 points", "12.75 X", "3725 secs", "151", "1", "1234"}},
    };
    struct Place
    {
        sf::Vector2f position;
        unsigned int taille;
        sf::Color couleur;
    };
    const Place places[] = {
        {{390.f, 110.f}, 30, ROUGE}, {{390.f, 155.f}, 18, ROUGE}, {{390.f, 187.f}, 12, ROUGE},
        {{460.f, 240.f}, 18, BLANC}, {{460.f, 272.f}, 18, BLANC}, {{460.f, 305.f}, 18, BLANC},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.quoi);
        Score score(&police);
        c.partie(score);
        const Valeurs avant = valeurs(score);
        const std::array<sf::Text, 6> textes = score.textesScores(police, c.duree, c.taille);
        for (std::size_t i = 0; i < textes.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(textes[i].getString().toAnsiString(), c.textes[i]);
            EXPECT_EQ(textes[i].getPosition(), places[i].position);
            EXPECT_EQ(textes[i].getCharacterSize(), places[i].taille);
            EXPECT_EQ(textes[i].getFillColor(), places[i].couleur);
            EXPECT_EQ(&textes[i].getFont(), &police);
        }
        // Showing the figures changes none of them.
        attendues(score, avant);
    }
}

TEST_F(ScoreFenetre, LargeFiguresSitOnPlainCardsOfTheBackdrop)
{
    sf::Font police;
    ASSERT_TRUE(chargerPolice(police));
    sf::Image fond;
    ASSERT_TRUE(fond.loadFromFile(Fonctions::cheminFichier(FOND)));
    Score score(&police);
    score.augmenterMultiplier(11.75f);
    for (int i = 0; i < 151; ++i)
        score.ajoutterPoints(462);
    const std::array<sf::Text, 6> textes = score.textesScores(police, 9999.9, 1234);
    ASSERT_EQ(textes[0].getString().toAnsiString(), "889465 points");
    ASSERT_EQ(textes[1].getString().toAnsiString(), "12.75 X");
    // Each figure, with a margin of two pixels, covers nothing of the picture
    // but the plain colour of its card: no caption, no rim.
    for (const sf::Text& t : textes)
    {
        SCOPED_TRACE(t.getString().toAnsiString());
        const sf::FloatRect b = t.getGlobalBounds();
        const sf::Vector2i coin = sf::Vector2i(b.position) - sf::Vector2i(2, 2);
        const sf::Vector2i fin = sf::Vector2i(b.position + b.size) + sf::Vector2i(3, 3);
        const sf::Color carte = fond.getPixel(sf::Vector2u(coin));
        int pareils = 0;
        for (int x = coin.x; x < fin.x; ++x)
            for (int y = coin.y; y < fin.y; ++y)
                pareils += fond.getPixel(sf::Vector2u(sf::Vector2i(x, y))) == carte;
        EXPECT_EQ(pareils, (fin.x - coin.x) * (fin.y - coin.y));
    }
}

// The statistics screen over a small asset folder holding the game's font
// and a plain backdrop; a snake to measure.
class Statistiques : public ScoreFenetre
{
  protected:
    Statistiques()
        : m_police(std::filesystem::current_path() / Fonctions::cheminFichier(POLICE)),
          m_score(&m_policeHud)
    {
        // The folder already exists here, since members are constructed before this body runs. The
        // head and body images are written before the snake's charger is called.
        copierPolice();
        fond(COULEUR_FOND);
        DossierDonnees::image("data\\graphics\\character\\tete.png", Personnage::PAS,
                              Personnage::PAS);
        DossierDonnees::image("data\\graphics\\character\\corps.png", Personnage::PAS,
                              Personnage::PAS);
        m_snake.charger(&m_fenetre, &m_manager);
    }

    void copierPolice()
    {
        // The constructor has already put a copy in place, and tests call this again to undo
        // damage. Without overwrite_existing, copy_file would fail on the file that is already
        // there.
        std::filesystem::copy_file(m_police, DossierDonnees::fichier(POLICE),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static void fond(sf::Color couleur)
    {
        DossierDonnees::image(FOND, Map::LARGEUR, Map::HAUTEUR, couleur);
    }
    // Leaves a file that exists but cannot be decoded, a different case from a missing one.
    // Static, like fond, so that the lambdas of the case tables can call it without capturing the
    // fixture.
    static void casser(const char* chemin)
    {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before anything reads the file.
        std::ofstream(DossierDonnees::fichier(chemin), std::ios::binary | std::ios::trunc)
            << "not what it claims to be";
    }

    // Shows the screen with an ignored event first, so that it draws at least
    // one frame before the key press that ends it; gives that frame.
    sf::Image montrer()
    {
        evenements_x11::appuiBouton(m_fenetre, Map::LARGEUR / 2, Map::HAUTEUR / 2);
        evenements_x11::touche(m_fenetre, "a");
        m_score.afficherScores(m_fenetre, m_snake);
        return capture(m_fenetre);
    }

    // What the screen should show: its backdrop and its six figures over black.
    sf::Image attendu(double duree)
    {
        sf::Font police;
        EXPECT_TRUE(police.openFromFile(m_police));
        sf::Texture texture;
        EXPECT_TRUE(texture.loadFromFile(DossierDonnees::fichier(FOND)));
        m_fenetre.clear(sf::Color(0, 0, 0, 255));
        m_fenetre.draw(sf::Sprite(texture));
        for (const sf::Text& t : m_score.textesScores(police, duree, m_snake.getTaille()))
            m_fenetre.draw(t);
        m_fenetre.display();
        return capture(m_fenetre);
    }

    // The next key press left in the window's queue, or Unknown.
    sf::Keyboard::Key toucheEnAttente()
    {
        while (const std::optional<sf::Event> e = m_fenetre.pollEvent())
            if (const auto* touche = e->getIf<sf::Event::KeyPressed>())
                return touche->code;
        return sf::Keyboard::Key::Unknown;
    }

    // Member order matters. This path is made absolute before m_dossier is constructed, so it does
    // not depend on the current directory afterwards. m_policeHud comes before m_score, which
    // receives its address, and therefore outlives it.
    std::filesystem::path m_police;
    DossierDonnees m_dossier;
    sf::Font m_policeHud;
    RessourceManager m_manager;
    Personnage m_snake;
    Score m_score;
};

TEST_F(Statistiques, ShowsTheFiguresOfTheGameOverItsBackdrop)
{
    m_score.augmenterMultiplier(1.25f);
    m_score.ajoutterPoints(55);
    m_snake.ajoutterQueue(5);
    Horloge::avancer(59.99);

    evenements_x11::appuiBouton(m_fenetre, Map::LARGEUR / 2, Map::HAUTEUR / 2);
    evenements_x11::touche(m_fenetre, "a");
    evenements_x11::touche(m_fenetre, "b");
    m_score.afficherScores(m_fenetre, m_snake);
    const sf::Image image = capture(m_fenetre);
    // One event a frame: the key after the one that ended the screen is still there.
    EXPECT_EQ(toucheEnAttente(), sf::Keyboard::Key::B);
    EXPECT_TRUE(m_fenetre.isOpen());

    const sf::Image reference = attendu(59.99);
    ASSERT_EQ(image.getSize(), reference.getSize());
    int differents = 0;
    for (unsigned int x = 0; x < Map::LARGEUR; ++x)
        for (unsigned int y = 0; y < Map::HAUTEUR; ++y)
            differents += image.getPixel({x, y}) != reference.getPixel({x, y});
    EXPECT_EQ(differents, 0);
    // Red figures on the upper card, white ones on the lower.
    EXPECT_GT(pixelsProches(image, ROUGE, 390, 110, 560, 150), 200);
    EXPECT_GT(pixelsProches(image, BLANC, 460, 240, 520, 330), 100);
    EXPECT_EQ(pixelsProches(image, ROUGE, 0, 0, 389, Map::HAUTEUR), 0);
    attendues(m_score, {123.75, 2.25f, 1, 1});
}

TEST_F(Statistiques, EndsOnAnyKeyAClickOrACloseRequest)
{
    struct Cas
    {
        const char* quoi;
        std::function<void(const sf::Window&)> evenement;
        bool fenetreOuverte;
    };
    const Cas cas[] = {
        {"a letter", [](const sf::Window& f) { evenements_x11::touche(f, "a"); }, true},
        {"Return", [](const sf::Window& f) { evenements_x11::touche(f, "Return"); }, true},
        {"Escape", [](const sf::Window& f) { evenements_x11::touche(f, "Escape"); }, true},
        {"F1", [](const sf::Window& f) { evenements_x11::touche(f, "F1"); }, true},
        {"left button released",
         [](const sf::Window& f) { evenements_x11::relacheBouton(f, 10, 10, 1); }, true},
        {"right button released",
         [](const sf::Window& f)
         { evenements_x11::relacheBouton(f, Map::LARGEUR - 10, Map::HAUTEUR - 10, 3); },
         true},
        {"close request", [](const sf::Window& f) { evenements_x11::demandeFermeture(f); }, false},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.quoi);
        if (!m_fenetre.isOpen())
            m_fenetre.create(sf::VideoMode({Map::LARGEUR, Map::HAUTEUR}), "score", sf::Style::None);
        // Queued before the screen opens; the press before it is not enough.
        evenements_x11::appuiBouton(m_fenetre, Map::LARGEUR / 2, Map::HAUTEUR / 2, 3);
        c.evenement(m_fenetre);
        m_score.afficherScores(m_fenetre, m_snake);
        EXPECT_EQ(m_fenetre.isOpen(), c.fenetreOuverte);
    }
}

TEST_F(Statistiques, ReturnsAtOnceOnAClosedWindow)
{
    m_fenetre.close();
    // Nothing queued: on an open window this would wait for the player.
    m_score.afficherScores(m_fenetre, m_snake);
    // Getting this far is the main check: a screen that waited for an event would hang the test
    // instead of failing it.
    EXPECT_FALSE(m_fenetre.isOpen());
}

TEST_F(Statistiques, ReadsItsFontAndBackdropAtEveryCall)
{
    EXPECT_EQ(montrer().getPixel({20, Map::HAUTEUR - 20}), COULEUR_FOND);
    const sf::Color autre(200, 160, 40);
    fond(autre);
    std::filesystem::remove(DossierDonnees::fichier(POLICE));
    const sf::Image image = montrer();
    EXPECT_EQ(image.getPixel({20, Map::HAUTEUR - 20}), autre);
    EXPECT_EQ(pixelsProches(image, ROUGE, 0, 0, Map::LARGEUR, Map::HAUTEUR), 0);
}

TEST_F(Statistiques, MissingOrBrokenFilesLeaveTheirPartEmpty)
{
    struct Cas
    {
        const char* quoi;
        std::function<void()> preparer;
        bool fond;
        bool textes;
    };
    const Cas cas[] = {
        {"both in place", [] {}, true, true},
        {"no backdrop", [] { std::filesystem::remove(DossierDonnees::fichier(FOND)); }, false,
         true},
        {"broken backdrop", [] { casser(FOND); }, false, true},
        {"no font", [] { std::filesystem::remove(DossierDonnees::fichier(POLICE)); }, true, false},
        {"broken font", [] { casser(POLICE); }, true, false},
        {"neither",
         []
         {
             casser(POLICE);
             casser(FOND);
         },
         false, false},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.quoi);
        copierPolice();
        fond(COULEUR_FOND);
        c.preparer();
        const sf::Image image = montrer();
        EXPECT_EQ(image.getPixel({20, Map::HAUTEUR - 20}),
                  c.fond ? COULEUR_FOND : sf::Color::Black);
        EXPECT_EQ(pixelsProches(image, ROUGE, 390, 110, 560, 150) > 200, c.textes);
        EXPECT_EQ(pixelsProches(image, BLANC, 460, 240, 520, 330) > 100, c.textes);
        if (!c.textes)
        {
            EXPECT_EQ(pixelsProches(image, ROUGE, 0, 0, Map::LARGEUR, Map::HAUTEUR), 0);
            EXPECT_EQ(pixelsProches(image, BLANC, 0, 0, Map::LARGEUR, Map::HAUTEUR), 0);
        }
        EXPECT_TRUE(m_fenetre.isOpen());
    }
    // Still ended by a click or a close request.
    casser(POLICE);
    casser(FOND);
    evenements_x11::relacheBouton(m_fenetre, Map::LARGEUR / 2, Map::HAUTEUR / 2);
    m_score.afficherScores(m_fenetre, m_snake);
    evenements_x11::demandeFermeture(m_fenetre);
    m_score.afficherScores(m_fenetre, m_snake);
    EXPECT_FALSE(m_fenetre.isOpen());
}
} // namespace

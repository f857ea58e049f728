#include "dossier_donnees.hpp"
#include "entity.hpp"
#include "fonctions.hpp"
#include "horloge.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"
#include "terrain_de_test.hpp"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace sf
{
// Readable failures for positions.
inline void PrintTo(const Vector2f& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}
} // namespace sf

namespace
{
const char* const IMAGES[] = {"test", "test2",     "test3",  "test4",
                              "cut",  "pansement", "cortex", "soldes5"};
const sf::Color FOND(150, 20, 20);
// The farthest place a pickup is drawn at: its picture, one cell across, then
// ends on the field's right and bottom edges.
constexpr int X_MAX = Map::LARGEUR - Personnage::PAS;
constexpr int Y_MAX = Map::HAUTEUR - Personnage::PAS;

// The draw r that makes random(0, b) give v (the smallest one).
int tiragePour(int v, int b)
{
    return static_cast<int>(std::ceil(v * 32767.0 / (b + 1)));
}

// The three draws that make creerEntity place a pickup of this kind there.
std::vector<int> tiragesPour(int type, int x, int y)
{
    return {tiragePour(type, 10), tiragePour(x, X_MAX), tiragePour(y, Y_MAX)};
}

class MapTest : public TerrainDeTest
{
  protected:
    void SetUp() override
    {
        TerrainDeTest::SetUp();
        for (const char* nom : IMAGES)
            DossierDonnees::image(std::string("data\\graphics\\map\\entity\\") + nom + ".png",
                                  Personnage::PAS, Personnage::PAS, sf::Color::Yellow);
        DossierDonnees::image("data\\graphics\\map\\background.png", Map::LARGEUR, Map::HAUTEUR,
                              FOND);
        DossierDonnees::image("data\\graphics\\character\\tete.png", Personnage::PAS,
                              Personnage::PAS);
        DossierDonnees::image("data\\graphics\\character\\corps.png", Personnage::PAS,
                              Personnage::PAS);
        DossierDonnees::son("data\\sounds\\croc.wav", 0.1f);
        // Draws come from the queue; once it is empty every draw is 0: test
        // pickups in the top-left corner, far from the snake.
        Fonctions::setTirage(
            [this]
            {
                ++m_nombreTirages;
                if (m_tirages.empty())
                    return 0;
                const int r = m_tirages.front();
                m_tirages.pop_front();
                return r;
            });
        m_serpent.charger(s_fenetre, &m_RM);
    }

    void tirer(const std::vector<int>& tirages)
    {
        m_tirages.insert(m_tirages.end(), tirages.begin(), tirages.end());
    }

    // Queues the draws for a pickup of this kind at (x, y).
    void placer(int type, int x, int y)
    {
        tirer(tiragesPour(type, x, y));
    }

    void charger()
    {
        m_map.charger(&m_RM, s_fenetre, &m_score);
    }

    // The pickups on the field, as (kind, position), in list order.
    std::vector<std::pair<int, sf::Vector2f>> pickups() const
    {
        std::vector<std::pair<int, sf::Vector2f>> liste;
        for (std::size_t i = 0; i < m_map.getNombreEntity(); ++i)
            liste.emplace_back(m_map.getEntity(i).getType(),
                               m_map.getEntity(i).getSprite().getPosition());
        return liste;
    }

    // Before what loads from it, so that it goes last.
    DossierDonnees m_dossier;
    RessourceManager m_RM;
    Personnage m_serpent;
    Score m_score{nullptr};
    Map m_map;
    std::deque<int> m_tirages;
    int m_nombreTirages = 0;
};

using Liste = std::vector<std::pair<int, sf::Vector2f>>;

TEST_F(MapTest, LoadsItsBackdropAndThreePickupsDrawnKindXYInTurn)
{
    placer(1, 10, 20);
    placer(7, X_MAX, Y_MAX);
    tirer({32767, 32767, 32767});
    charger();
    EXPECT_EQ(m_nombreTirages, 9);
    EXPECT_EQ(pickups(),
              (Liste{{1, {10.f, 20.f}}, {7, {X_MAX, Y_MAX}}, {0, {X_MAX + 1, Y_MAX + 1}}}));

    s_fenetre->clear(sf::Color::Black);
    m_map.afficherBackground();
    m_map.afficherEntity();
    sf::Texture capture;
    ASSERT_TRUE(capture.resize({Map::LARGEUR, Map::HAUTEUR}));
    capture.update(*s_fenetre);
    const sf::Image ecran = capture.copyToImage();
    EXPECT_EQ(ecran.getPixel({5, 5}), FOND);
    EXPECT_EQ(ecran.getPixel({10, 20}), sf::Color::Yellow);
    EXPECT_EQ(ecran.getPixel({10 + Personnage::PAS - 1, 20 + Personnage::PAS - 1}),
              sf::Color::Yellow);
    EXPECT_EQ(ecran.getPixel({Map::LARGEUR - 1, Map::HAUTEUR - 1}), sf::Color::Yellow);
}

TEST_F(MapTest, KindsAndPlacesOverEveryDraw)
{
    charger();
    // Each new pickup draws the same r for its kind, its x and its y.
    int r = 0;
    Fonctions::setTirage([&r] { return r; });
    std::map<int, int> types;
    std::map<int, int> xs;
    std::map<int, int> ys;
    for (r = 0; r <= 32767; ++r)
    {
        m_map.creerEntity(1);
        const Entity& e = m_map.getEntity(m_map.getNombreEntity() - 1);
        ++types[e.getType()];
        ++xs[static_cast<int>(e.getSprite().getPosition().x)];
        ++ys[static_cast<int>(e.getSprite().getPosition().y)];
        if (r == 32766)
        {
            EXPECT_EQ(e.getSprite().getPosition(), sf::Vector2f(X_MAX, Y_MAX));
        }
    }
    ASSERT_EQ(m_map.getNombreEntity(), 3u + 32768u);
    const std::map<int, int> attendu = {{0, 11916}, {1, 2979}, {2, 2979}, {3, 2979},
                                        {4, 2979},  {5, 2978}, {6, 2979}, {7, 2979}};
    EXPECT_EQ(types, attendu);
    // Every place from 0 to X_MAX and to Y_MAX, and one further only for the top draw.
    ASSERT_EQ(xs.size(), std::size_t{X_MAX + 2});
    EXPECT_EQ(xs.begin()->first, 0);
    EXPECT_EQ(xs.rbegin()->first, X_MAX + 1);
    EXPECT_EQ(xs.rbegin()->second, 1);
    ASSERT_EQ(ys.size(), std::size_t{Y_MAX + 2});
    EXPECT_EQ(ys.begin()->first, 0);
    EXPECT_EQ(ys.rbegin()->first, Y_MAX + 1);
    EXPECT_EQ(ys.rbegin()->second, 1);
}

TEST_F(MapTest, NothingIsCreatedForNoneOrLess)
{
    charger();
    for (int nombre : {0, -1, -2, -1000})
    {
        SCOPED_TRACE(nombre);
        const int tirages = m_nombreTirages;
        m_map.creerEntity(nombre);
        EXPECT_EQ(m_map.getNombreEntity(), 3u);
        EXPECT_EQ(m_nombreTirages, tirages);
    }
}

// The head's reference point stands at (500, 93) on the fresh snake, and the
// head is 17 x 17: a 17 x 17 pickup is taken within 7 pixels on both axes.
TEST_F(MapTest, TheHeadTakesAPickupWithinSevenPixels)
{
    ASSERT_EQ(m_serpent.getPosition(), sf::Vector2f(500.f, 93.f));
    const struct
    {
        int dx;
        int dy;
        bool pris;
    } cas[] = {
        {0, 0, true},   {-7, -7, true}, {7, 7, true},   {-7, 7, true},   {7, -7, true},
        {-8, 0, false}, {8, 0, false},  {0, -8, false}, {0, 8, false},   {-8, -8, false},
        {8, 8, false},  {-7, 8, false}, {8, -7, false}, {-30, 0, false}, {0, 30, false},
    };
    charger();
    for (const auto& c : cas)
    {
        SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dy);
        m_serpent.reinitialiser();
        m_score.reinitialiser();
        m_tirages.clear();
        m_map.reinitialiser();
        placer(2, 500 + c.dx, 93 + c.dy);
        m_map.creerEntity(1);
        placer(5, 200, 300); // the replacement, if any
        m_map.collisionAvecEntity(m_serpent);

        EXPECT_EQ(m_map.getNombreEntity(), 4u);
        EXPECT_EQ(m_serpent.getTaille(), c.pris ? 8 : 7);
        EXPECT_EQ(m_score.getObjetsManges(), c.pris ? 1 : 0);
        const std::pair<int, sf::Vector2f> dernier =
            c.pris ? std::make_pair(5, sf::Vector2f(200.f, 300.f))
                   : std::make_pair(2, sf::Vector2f(500.f + c.dx, 93.f + c.dy));
        EXPECT_EQ(pickups().back(), dernier);
    }
}

TEST_F(MapTest, EveryPickupUnderTheHeadIsTakenInOnePassInListOrder)
{
    m_score.ajoutterPoints(100);
    placer(7, 495, 90);  // x 1.05 ...
    placer(1, 100, 100); // stays
    placer(0, 505, 96);  // ... then + 5
    charger();
    // The first replacement lands under the head too and is taken at once;
    // the others fall elsewhere.
    placer(2, 500, 93);
    placer(3, 50, 60);
    placer(4, 70, 80);
    m_map.collisionAvecEntity(m_serpent);

    EXPECT_NEAR(m_score.getScore(), 100 * double(1.05f) + 5 + 3, 1e-9);
    EXPECT_EQ(m_score.getObjetsManges(), 4);
    EXPECT_EQ(m_serpent.getTaille(), 7 + 10 + 3 + 1);
    EXPECT_EQ(pickups(), (Liste{{1, {100.f, 100.f}}, {3, {50.f, 60.f}}, {4, {70.f, 80.f}}}));
    EXPECT_TRUE(m_tirages.empty());
}

TEST_F(MapTest, ExpiredPickupsAreReplacedInOnePassAndTheOthersKeepTheirOrder)
{
    placer(1, 10, 10);
    placer(2, 20, 20);
    placer(3, 30, 30);
    charger();
    Horloge::avancer(3.0);
    placer(4, 40, 40);
    placer(5, 50, 50);
    m_map.creerEntity(2);

    Horloge::avancer(12.0);
    m_map.actionEntity();
    EXPECT_EQ(m_map.getNombreEntity(), 5u) << "15 seconds is not yet over";

    Horloge::avancer(0.5);
    placer(6, 60, 60);
    placer(7, 70, 70);
    placer(0, 80, 80);
    m_map.actionEntity();
    EXPECT_EQ(pickups(), (Liste{{4, {40.f, 40.f}},
                                {5, {50.f, 50.f}},
                                {6, {60.f, 60.f}},
                                {7, {70.f, 70.f}},
                                {0, {80.f, 80.f}}}));
    // The survivors are in their blinking phase; the replacements are fresh.
    EXPECT_EQ(m_map.getEntity(0).getSprite().getColor(), sf::Color(0, 0, 0, 0));
    EXPECT_EQ(m_map.getEntity(4).getSprite().getColor(), sf::Color::White);

    Horloge::avancer(5.0);
    m_map.actionEntity();
    EXPECT_EQ(m_map.getNombreEntity(), 5u);
    EXPECT_EQ(m_map.getEntity(0).getType(), 6);
}

TEST_F(MapTest, ResetBringsBackThreeFreshPickups)
{
    charger();
    m_map.creerEntity(4);
    Horloge::avancer(14.0);
    placer(3, 30, 30);
    m_map.reinitialiser();
    ASSERT_EQ(m_map.getNombreEntity(), 3u);
    EXPECT_EQ(pickups().front(), std::make_pair(3, sf::Vector2f(30.f, 30.f)));

    Horloge::avancer(14.0);
    m_map.actionEntity();
    EXPECT_EQ(pickups().front(), std::make_pair(3, sf::Vector2f(30.f, 30.f)))
        << "fresh clocks: none has expired";
}

// One step either side of each bound, from the fresh snake whose reference
// point stands at (500, 93) and moves 17 pixels a step.
TEST_F(MapTest, TheSnakeCanGoOnWhileItsHeadIsInsideTheField)
{
    const struct
    {
        const char* cas;
        std::vector<std::pair<int, int>> trajet; // (direction, steps)
        sf::Vector2f repere;
        bool dedans;
    } cas[] = {
        {"fresh", {}, {500.f, 93.f}, true},
        {"left edge, inside", {{Personnage::GAUCHE, 29}}, {7.f, 93.f}, true},
        {"left edge, outside", {{Personnage::GAUCHE, 30}}, {-10.f, 93.f}, false},
        {"top, inside", {{Personnage::HAUT, 6}}, {500.f, -9.f}, true},
        {"top, outside", {{Personnage::HAUT, 7}}, {500.f, -26.f}, false},
        {"bottom, inside", {{Personnage::BAS, 17}}, {500.f, 382.f}, true},
        {"bottom, outside", {{Personnage::BAS, 18}}, {500.f, 399.f}, false},
        {"right, inside", {{Personnage::HAUT, 1}, {Personnage::DROITE, 16}}, {772.f, 76.f}, true},
        {"right, outside", {{Personnage::HAUT, 1}, {Personnage::DROITE, 17}}, {789.f, 76.f}, false},
    };
    charger();
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.cas);
        m_serpent.reinitialiser();
        for (const auto& [direction, pas] : c.trajet)
        {
            m_serpent.setDirection(direction);
            for (int i = 0; i < pas; ++i)
            {
                Horloge::avancer(1.0);
                m_serpent.bouger();
            }
        }
        ASSERT_EQ(m_serpent.getPosition(), c.repere);
        EXPECT_EQ(m_map.peuxContinuer(m_serpent), c.dedans);
    }
}

// Many takes, expiries and resets: each pickup is deleted exactly once (the
// address sanitizer build checks that no pickup leaks or is freed twice).
TEST_F(MapTest, ManyTakesExpiriesAndResetsKeepTheCount)
{
    charger();
    for (int tour = 0; tour < 200; ++tour)
    {
        SCOPED_TRACE(tour);
        placer(tour % 8, 500, 93);
        placer((tour + 3) % 8, 498, 95);
        m_map.creerEntity(2);
        const std::size_t avant = m_map.getNombreEntity();
        const int objets = m_score.getObjetsManges();
        m_map.collisionAvecEntity(m_serpent);
        ASSERT_EQ(m_map.getNombreEntity(), avant);
        ASSERT_GT(m_score.getObjetsManges(), objets);

        Horloge::avancer(tour % 3 == 0 ? 16.0 : 1.0);
        m_map.actionEntity();
        ASSERT_EQ(m_map.getNombreEntity(), avant);
        if (tour % 7 == 0)
        {
            m_map.reinitialiser();
            ASSERT_EQ(m_map.getNombreEntity(), 3u);
        }
        if (tour % 11 == 0)
            m_serpent.reinitialiser();
    }
}
} // namespace

#include "dossier_donnees.hpp"
#include "fonctions.hpp"
#include "horloge.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"
#include "terrain_de_test.hpp"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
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
// These strings serve as cache keys as well as file names: imageDe() finds the snake's own texture
// only if the path matches the one the snake asked for, character for character, backslashes
// included.
const std::string TETE = "data\\graphics\\character\\tete.png";
const std::string CORPS = "data\\graphics\\character\\corps.png";
const std::string TETE_HARDCORE = "data\\graphics\\character\\tetehardcore.png";
const std::string CORPS_HARDCORE[] = {
    "data\\graphics\\character\\corpshardcore.png",
    "data\\graphics\\character\\corpshardcore2.png",
    "data\\graphics\\character\\corpshardcore3.png",
    "data\\graphics\\character\\corpshardcore4.png",
};
const std::string TETE_MEAT = "data\\graphics\\character\\tetemeat.png";
const std::string CORPS_MEAT = "data\\graphics\\character\\corpsmeat.png";
const std::string TETE_CORTEX = "data\\graphics\\character\\tetecortex.png";
const std::string CORPS_CORTEX = "data\\graphics\\character\\corpscortex.png";

const int HAUT = Personnage::HAUT;
const int BAS = Personnage::BAS;
const int GAUCHE = Personnage::GAUCHE;
const int DROITE = Personnage::DROITE;
const float PAS = Personnage::PAS;

// Draws r that make random(0, 5) give the value of the index: 0 .. 6.
const int TIRAGE_DONNANT[] = {0, 5462, 10924, 16386, 21848, 27310, 32767};

using Operation = void (Personnage::*)();

class PersonnageTest : public TerrainDeTest
{
  protected:
    void SetUp() override
    {
        TerrainDeTest::SetUp();
        // The files have to exist before the first serpent() call. All are one step wide and high,
        // the size at which neighbouring body cells touch without overlapping.
        for (const std::string& chemin :
             {TETE, CORPS, TETE_HARDCORE, TETE_MEAT, CORPS_MEAT, TETE_CORTEX, CORPS_CORTEX})
            DossierDonnees::image(chemin, Personnage::PAS, Personnage::PAS);
        for (const std::string& chemin : CORPS_HARDCORE)
            DossierDonnees::image(chemin, Personnage::PAS, Personnage::PAS);
    }

    // Loaded on first use, so that a test can lay out its pictures before.
    Personnage& serpent()
    {
        // The flag keeps a second call from loading again, which matters because the helpers call
        // this function over and over within one test.
        if (!m_charge)
            m_serpent.charger(s_fenetre, &m_RM);
        m_charge = true;
        return m_serpent;
    }

    // One step, whatever the speed setting.
    void pas(int direction = 0)
    {
        // Zero means "keep the current direction" here, so a test that wants to store 0 as a
        // direction has to call setDirection() itself.
        if (direction != 0)
            serpent().setDirection(direction);
        // A step needs more than half the speed setting, and the setting stops at 1.0, so one
        // second exceeds the largest wait of 0.5. One call to bouger() still makes a single step.
        Horloge::avancer(1.0);
        serpent().bouger();
    }

    sf::Vector2f position(unsigned int cellule)
    {
        return serpent().getSprite(cellule).getPosition();
    }

    const sf::Texture* image(unsigned int cellule)
    {
        return &serpent().getSprite(cellule).getTexture();
    }

    const sf::Texture* imageDe(const std::string& chemin)
    {
        return m_RM.getImage(chemin);
    }

    bool estCorpsHardcore(unsigned int cellule)
    {
        for (const std::string& chemin : CORPS_HARDCORE)
            if (image(cellule) == imageDe(chemin))
                return true;
        return false;
    }

    // Random draws come from the list, one each, and are counted.
    void tirerDans(std::vector<int> tirages)
    {
        // Replacing the list also restarts the count, so the number read afterwards covers just
        // the draws made since this call.
        m_tirages = std::move(tirages);
        m_nombreTirages = 0;
        Fonctions::setTirage(
            [this]
            {
                // The count rises even when the list is used up, and the draw is then 0. Surplus
                // draws therefore show up in m_nombreTirages instead of reading past the end.
                const std::size_t i = m_nombreTirages++;
                return i < m_tirages.size() ? m_tirages[i] : 0;
            });
    }

    void verifierSerpentNeuf()
    {
        Personnage& s = serpent();
        ASSERT_EQ(s.getTaille(), 7);
        EXPECT_EQ(s.getMode(), Personnage::MODE_NORMAL);
        EXPECT_EQ(s.getTempsEntreDeplacement(), 0.3f);
        EXPECT_EQ(s.getPosition(), sf::Vector2f(500.f, 93.f));
        const sf::Vector2f positions[] = {{500.f, 85.f},  {520.f, 100.f}, {537.f, 100.f},
                                          {554.f, 100.f}, {571.f, 100.f}, {588.f, 100.f},
                                          {605.f, 100.f}};
        for (unsigned int i = 0; i < 7; ++i)
        {
            EXPECT_EQ(position(i), positions[i]) << "cell " << i;
            EXPECT_EQ(s.getDirection(i), GAUCHE) << "cell " << i;
            EXPECT_EQ(image(i), imageDe(i == 0 ? TETE : CORPS)) << "cell " << i;
            EXPECT_EQ(s.getSprite(i).getTextureRect(),
                      sf::IntRect({0, 0}, {Personnage::PAS, Personnage::PAS}))
                << "cell " << i;
        }
    }

    // Before what loads from it, so that it goes last.
    DossierDonnees m_dossier;
    // Declared before the snake, which is handed its address, so it is destroyed after the snake.
    RessourceManager m_RM;
    std::vector<int> m_tirages;
    std::size_t m_nombreTirages = 0;

  private:
    Personnage m_serpent;
    bool m_charge = false;
};

TEST_F(PersonnageTest, StartsAsSevenCellsHeadingLeft)
{
    verifierSerpentNeuf();
    // An index past the end answers with the tail, here cell 6, instead of failing.
    EXPECT_EQ(position(1000), sf::Vector2f(605.f, 100.f));
    EXPECT_EQ(image(1000), imageDe(CORPS));
}

// The threshold is strict: with a setting of 0.3, a call at 0.15 does nothing and a call just
// after it moves the head. Both ends of the setting's range are tried because the wait follows the
// current setting, not the starting one.
TEST_F(PersonnageTest, StepsOnceMoreThanHalfTheSettingHasPassed)
{
    const struct
    {
        const char* cas;
        void (*regler)(Personnage&);
        float reglage;
    } cas[] = {
        {"start", [](Personnage&) {}, 0.3f},
        {"slowest", [](Personnage& p) { p.augmenterTempsEntreDeplacement(5.f); }, 1.f},
        {"fastest", [](Personnage& p) { p.reduireTempsEntreDeplacement(5.f); }, 0.085f},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.cas);
        Horloge::utiliserTempsManuel();
        serpent().reinitialiser();
        c.regler(serpent());

        // Halving a float is exact, so this lands on the threshold itself. bouger() still answers
        // true: its result tells whether the snake is free of a collision, not whether it moved.
        Horloge::avancer(static_cast<double>(c.reglage / 2));
        EXPECT_TRUE(serpent().bouger());
        EXPECT_EQ(position(0), sf::Vector2f(500.f, 85.f));

        Horloge::avancer(0.0001);
        serpent().bouger();
        EXPECT_EQ(position(0), sf::Vector2f(483.f, 85.f));
        serpent().bouger();
        EXPECT_EQ(position(0), sf::Vector2f(483.f, 85.f)) << "the step restarts the clock";

        // However long the wait, one call makes one step.
        Horloge::avancer(100.0);
        // Waiting time is not saved up. The head goes from 483 to 466, and the tail has made two
        // steps in all, 605 - 2 * 17 = 571.
        serpent().bouger();
        EXPECT_EQ(position(0), sf::Vector2f(466.f, 85.f));
        EXPECT_EQ(position(6), sf::Vector2f(571.f, 100.f));
    }
}

// In a step, each cell first moves along its own direction, then takes over that of the cell
// ahead. So after one step up the neck has still moved left, from 520 to 503, yet already holds
// HAUT for the next one.
TEST_F(PersonnageTest, ATurnReachesTheBodyOneCellPerStep)
{
    pas(HAUT);
    const sf::Vector2f positions[] = {{500.f, 68.f},  {503.f, 100.f}, {520.f, 100.f},
                                      {537.f, 100.f}, {554.f, 100.f}, {571.f, 100.f},
                                      {588.f, 100.f}};
    for (unsigned int i = 0; i < 7; ++i)
        EXPECT_EQ(position(i), positions[i]) << "cell " << i;
    EXPECT_EQ(serpent().getPosition(), sf::Vector2f(500.f, 76.f));

    const std::vector<int> apresUnPas = {HAUT, HAUT, GAUCHE, GAUCHE, GAUCHE, GAUCHE, GAUCHE};
    const std::vector<int> apresDeuxPas = {HAUT, HAUT, HAUT, GAUCHE, GAUCHE, GAUCHE, GAUCHE};
    // Each pass checks and then steps, so three steps have been made when the loop ends. Cell 2
    // goes 537, 520, 503 along y = 100, then up to 83.
    for (const auto& attendu : {apresUnPas, apresDeuxPas})
    {
        for (unsigned int i = 0; i < 7; ++i)
            EXPECT_EQ(serpent().getDirection(i), attendu[i]) << "cell " << i;
        pas();
    }
    // Cell 2 has walked where the neck turned.
    EXPECT_EQ(position(2), sf::Vector2f(503.f, 83.f));
}

// A request is refused when it is the opposite of the neck's direction, whatever the head holds at
// that moment. Other values are stored as they are, even those that name no direction, and a
// refused request leaves the head's direction unchanged.
TEST_F(PersonnageTest, SteeringIsMeasuredAgainstTheNeck)
{
    const struct
    {
        const char* cas;
        std::vector<int> virages;
        int demande;
        bool acceptee;
    } cas[] = {
        {"fresh: right reverses left", {}, DROITE, false},
        {"fresh: up", {}, HAUT, true},
        {"fresh: down", {}, BAS, true},
        {"fresh: left again", {}, GAUCHE, true},
        {"after up: down reverses", {HAUT}, BAS, false},
        {"after up: left", {HAUT}, GAUCHE, true},
        {"after up: right", {HAUT}, DROITE, true},
        {"after down: up reverses", {BAS}, HAUT, false},
        {"after up, right: left reverses", {HAUT, DROITE}, GAUCHE, false},
        {"after up, right: down", {HAUT, DROITE}, BAS, true},
        {"any other int is stored: 0", {}, 0, true},
        {"any other int is stored: 5", {}, 5, true},
        {"any other int is stored: -6", {}, -6, true},
        {"any other int is stored: INT_MIN", {}, INT_MIN, true},
        {"any other int is stored: INT_MAX", {}, INT_MAX, true},
        {"after a step with no direction nothing reverses", {5}, DROITE, true},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.cas);
        serpent().reinitialiser();
        // Each turn is followed by a step, which hands it to the neck. Without that step the neck
        // would still hold GAUCHE and the reversal cases would be measured against the wrong
        // direction.
        for (int virage : c.virages)
            pas(virage);
        const int avant = serpent().getDirection(0);
        serpent().setDirection(c.demande);
        EXPECT_EQ(serpent().getDirection(0), c.acceptee ? c.demande : avant);
        EXPECT_EQ(serpent().getDirection(1), c.virages.empty() ? GAUCHE : c.virages.back());
    }
}

// No step is made between the requests, so the neck holds GAUCHE throughout. DROITE is refused
// although the head already holds HAUT, and BAS is accepted although it is the opposite of HAUT.
// The step then moves the head from 85 to 102.
TEST_F(PersonnageTest, TwoQuickTurnsCannotSendTheHeadIntoTheNeck)
{
    serpent().setDirection(HAUT);
    serpent().setDirection(DROITE);
    EXPECT_EQ(serpent().getDirection(0), HAUT);
    serpent().setDirection(BAS);
    EXPECT_EQ(serpent().getDirection(0), BAS);
    pas();
    EXPECT_EQ(position(0), sf::Vector2f(500.f, 102.f));
}

TEST_F(PersonnageTest, CellsWithoutADirectionStayPut)
{
    // The head stops at once, but the neck still makes the move it had pending, from 520 to 503,
    // before it takes over the 5.
    pas(5);
    EXPECT_EQ(position(0), sf::Vector2f(500.f, 85.f));
    EXPECT_EQ(position(1), sf::Vector2f(503.f, 100.f));
    // The code 5 travels one cell per step, so six steps bring it to cell 6. Cell i makes i moves
    // before it stops, which piles the body up at x = 503: the tail goes from 605 by 6 * 17 = 102.
    for (int i = 0; i < 5; ++i)
        pas();
    ASSERT_EQ(serpent().getDirection(6), 5);

    // Behind such a tail a new cell has no place but the window's corner.
    serpent().ajoutterQueue(1);
    ASSERT_EQ(serpent().getTaille(), 8);
    EXPECT_EQ(position(7), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(serpent().getDirection(7), 5);

    std::vector<sf::Vector2f> avant;
    for (unsigned int i = 0; i < 8; ++i)
        avant.push_back(position(i));
    pas();
    for (unsigned int i = 0; i < 8; ++i)
        EXPECT_EQ(position(i), avant[i]) << "cell " << i;
}

// New cells line up on the side opposite to the tail's heading and copy its direction. A tail at x
// = 605 heading left gets cells at 622 and 639.
TEST_F(PersonnageTest, GrowsOneStepBehindTheTail)
{
    const struct
    {
        const char* cas;
        std::vector<int> virages;
        int codeQueue;
        sf::Vector2f derriere;
    } cas[] = {
        {"tail heading left", {}, GAUCHE, {PAS, 0.f}},
        {"tail heading up", {HAUT, HAUT, HAUT, HAUT, HAUT, HAUT}, HAUT, {0.f, PAS}},
        {"tail heading down", {BAS, BAS, BAS, BAS, BAS, BAS}, BAS, {0.f, -PAS}},
        {"tail heading right",
         {HAUT, DROITE, DROITE, DROITE, DROITE, DROITE, DROITE},
         DROITE,
         {-PAS, 0.f}},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.cas);
        serpent().reinitialiser();
        for (int virage : c.virages)
            pas(virage);
        ASSERT_EQ(serpent().getDirection(6), c.codeQueue);
        const sf::Vector2f queue = position(6);

        serpent().ajoutterQueue(2);
        ASSERT_EQ(serpent().getTaille(), 9);
        for (unsigned int i = 7; i < 9; ++i)
        {
            // The distance is counted in steps from the old tail, cell 6: one step for cell 7 and
            // two for cell 8.
            EXPECT_EQ(position(i), queue + static_cast<float>(i - 6) * c.derriere) << "cell " << i;
            EXPECT_EQ(serpent().getDirection(i), c.codeQueue) << "cell " << i;
            EXPECT_EQ(image(i), imageDe(CORPS)) << "cell " << i;
        }
        EXPECT_EQ(serpent().getTempsEntreDeplacement(), 0.3f);

        // The new cells follow from the next step on.
        pas();
        // Cell 7 was one step behind and has the tail's heading, so a step puts it exactly where
        // the tail was. A gap or an overlap in the placement would show here.
        EXPECT_EQ(position(7), queue);
    }
}

// The three calls share one snake without a reset, so the closing check also covers side effects
// that add up, on positions, pictures or speed.
TEST_F(PersonnageTest, GrowingByNothingOrLessChangesNothing)
{
    for (int nb : {0, -3, INT_MIN})
    {
        serpent().ajoutterQueue(nb);
        EXPECT_EQ(serpent().getTaille(), 7) << nb;
    }
    verifierSerpentNeuf();
}

// The setting runs from 0.085 to 1.0, and a change that would leave this range stops at the bound
// instead of being refused. The sums are rounded floats, hence the tolerant comparison.
TEST_F(PersonnageTest, SpeedSettingStaysWithinItsBounds)
{
    const struct
    {
        const char* cas;
        void (*regler)(Personnage&);
        float attendu;
    } cas[] = {
        {"slower by 0.1", [](Personnage& p) { p.augmenterTempsEntreDeplacement(0.1f); },
         0.3f + 0.1f},
        {"faster by 0.1", [](Personnage& p) { p.reduireTempsEntreDeplacement(0.1f); }, 0.3f - 0.1f},
        {"0.95 + 0.1 stops at 1.0",
         [](Personnage& p)
         {
             p.augmenterTempsEntreDeplacement(0.65f);
             p.augmenterTempsEntreDeplacement(0.1f);
         },
         1.f},
        {"1.0 + 0.1 stays at 1.0",
         [](Personnage& p)
         {
             p.augmenterTempsEntreDeplacement(0.7f);
             p.augmenterTempsEntreDeplacement(0.1f);
         },
         1.f},
        {"0.09 - 0.01 stops at 0.085",
         [](Personnage& p)
         {
             p.reduireTempsEntreDeplacement(0.21f);
             p.reduireTempsEntreDeplacement(0.01f);
         },
         0.085f},
        {"0.085 - 0.01 stays at 0.085",
         [](Personnage& p)
         {
             p.reduireTempsEntreDeplacement(0.215f);
             p.reduireTempsEntreDeplacement(0.01f);
         },
         0.085f},
        {"keypad minus held down, then plus once",
         [](Personnage& p)
         {
             // Ten reductions would come to 0.3 - 1.0 = -0.7 if they were added up. The excess is
             // dropped at the bound, so a single increase takes effect at once and gives 0.185.
             for (int i = 0; i < 10; ++i)
                 p.reduireTempsEntreDeplacement(0.1f);
             p.augmenterTempsEntreDeplacement(0.1f);
         },
         0.085f + 0.1f},
    };
    for (const auto& c : cas)
    {
        serpent().reinitialiser();
        c.regler(serpent());
        EXPECT_FLOAT_EQ(serpent().getTempsEntreDeplacement(), c.attendu) << c.cas;
    }
}

// The reset undoes size, path, speed and mode, but the last mode's track stays selected. As the
// mode is already normal afterwards, activerNormalMode() would do nothing and so would not bring
// back the normal track either.
TEST_F(PersonnageTest, ResetGivesBackTheFreshSnakeAndLeavesTheMusic)
{
    serpent().ajoutterQueue(4);
    serpent().activerHardcoreMode();
    pas(HAUT);
    pas(DROITE);
    serpent().augmenterTempsEntreDeplacement(0.5f);
    serpent().activerMeatMode();
    serpent().ajoutterQueue(2);

    serpent().reinitialiser();
    verifierSerpentNeuf();
    EXPECT_EQ(m_RM.getCheminBGM(), "data\\sounds\\bgmmeat.ogg");
}

// The head's reference point tested with the neck's box pulled in by 15:
// whether the snake can run into itself depends on the body pictures' size.
// Path: up, right (the head now runs just above its body), down (onto it).
TEST_F(PersonnageTest, SelfCollisionDependsOnTheBodyPicturesSize)
{
    const struct
    {
        const char* cas;
        sf::Vector2u tete, corps;
        // Four answers: one before any step, then one after each of the three steps.
        std::vector<bool> attendu; // fresh, after up, right, down
    } cas[] = {
        {"17 x 17 never meets", {17, 17}, {17, 17}, {false, false, false, false}},
        {"20 x 23 meets on the way down only", {17, 17}, {20, 23}, {false, false, false, true}},
        {"18 x 22 is the smallest that meets", {17, 17}, {18, 22}, {false, false, false, true}},
        {"17 wide is too narrow", {17, 17}, {17, 23}, {false, false, false, false}},
        {"21 high is too short", {17, 17}, {18, 21}, {false, false, false, false}},
        {"the head's own size plays no part", {60, 60}, {20, 21}, {false, false, false, false}},
        // After up, the head and the neck are both in reach: neither counts.
        {"head and neck never count", {17, 30}, {20, 40}, {false, false, true, true}},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.cas);
        DossierDonnees::image(TETE, c.tete.x, c.tete.y);
        DossierDonnees::image(CORPS, c.corps.x, c.corps.y);
        // Each case needs its own manager and snake. A manager keeps a picture once it is read,
        // and cells keep the size of their first picture, so the shared pair would go on with the
        // sizes of the first case.
        RessourceManager rm;
        Personnage p;
        Horloge::utiliserTempsManuel();
        p.charger(s_fenetre, &rm);

        std::vector<bool> vu = {p.collision()};
        for (int direction : {HAUT, DROITE, BAS})
        {
            p.setDirection(direction);
            // bouger() reports the collision state found on entry. The step that brings the head
            // onto the body therefore still answers true, and the caller hears of it at the next
            // call.
            const bool avant = p.collision();
            Horloge::avancer(1.0);
            EXPECT_EQ(p.bouger(), !avant) << "the answer is from before the step";
            vu.push_back(p.collision());
        }
        EXPECT_EQ(vu, c.attendu);

        const sf::Vector2f tete = p.getPosition();
        // The clock has not advanced since the last step, so this call cannot move the snake, yet
        // it already gives the collision answer.
        EXPECT_EQ(p.bouger(), !vu.back()) << "answered without a step";
        EXPECT_EQ(p.getPosition(), tete);
    }
}

// A switch changes pictures, mode code and music, and leaves positions, directions and speed
// alone. Cells added afterwards wear the new mode's picture.
TEST_F(PersonnageTest, ModeSwitchReskinsTheWholeSnakeAndChangesTheMusic)
{
    const struct
    {
        const char* nom;
        Operation activer;
        int code;
        std::string tete;
        std::string corps; // empty: one of the four hardcore pictures
        std::string musique;
        // The mode to leave, null for a start from normal. The normal case needs one, because
        // switching into the mode already active does nothing.
        Operation depart;
    } cas[] = {
        {"hardcore", &Personnage::activerHardcoreMode, Personnage::MODE_HARDCORE, TETE_HARDCORE, "",
         "data\\sounds\\bgmhardcore.ogg", nullptr},
        {"meat", &Personnage::activerMeatMode, Personnage::MODE_MEAT, TETE_MEAT, CORPS_MEAT,
         "data\\sounds\\bgmmeat.ogg", nullptr},
        {"cortex", &Personnage::activerCortexMode, Personnage::MODE_CORTEX, TETE_CORTEX,
         CORPS_CORTEX, "data\\sounds\\bgmcortex.ogg", &Personnage::activerMeatMode},
        {"normal", &Personnage::activerNormalMode, Personnage::MODE_NORMAL, TETE, CORPS,
         "data\\sounds\\bgm.ogg", &Personnage::activerHardcoreMode},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.nom);
        Personnage& s = serpent();
        s.reinitialiser();
        if (c.depart != nullptr)
            (s.*c.depart)();
        // Cells grown in the mode left behind are re-skinned too.
        s.ajoutterQueue(2);
        // The turn makes the directions differ along the body, and the lower speed differs from
        // the default, so a switch that rebuilt the snake would be noticed.
        pas(HAUT);
        s.reduireTempsEntreDeplacement(0.05f);

        std::vector<sf::Vector2f> positions;
        std::vector<int> directions;
        for (unsigned int i = 0; i < 9; ++i)
        {
            positions.push_back(position(i));
            directions.push_back(s.getDirection(i));
        }

        (s.*c.activer)();
        EXPECT_EQ(s.getMode(), c.code);
        EXPECT_EQ(m_RM.getCheminBGM(), c.musique);
        EXPECT_EQ(image(0), imageDe(c.tete));

        s.ajoutterQueue(3);
        ASSERT_EQ(s.getTaille(), 12);
        for (unsigned int i = 1; i < 12; ++i)
        {
            if (c.corps.empty())
                EXPECT_TRUE(estCorpsHardcore(i)) << "cell " << i;
            else
                EXPECT_EQ(image(i), imageDe(c.corps)) << "cell " << i;
        }
        // Only the nine cells present before the switch have recorded values; the three added
        // since lie beyond them.
        for (unsigned int i = 0; i < 9; ++i)
        {
            EXPECT_EQ(position(i), positions[i]) << "cell " << i;
            EXPECT_EQ(s.getDirection(i), directions[i]) << "cell " << i;
        }
        EXPECT_FLOAT_EQ(s.getTempsEntreDeplacement(), 0.25f);
    }
}

// Each body cell takes one draw, from the neck to the tail, and the head takes none. Seven cells
// give six draws, three more cells give three, and a new switch with ten cells gives nine.
TEST_F(PersonnageTest, HardcoreDrawsAPictureForEachBodyCell)
{
    // Draws 2, 3 and 4 select the second to fourth pictures, and the rest fall back on the first.
    // That includes 6, which random(0, 5) gives for the largest draw, so the fallback must cover
    // more than 0, 1 and 5.
    const auto hardcore = [](int tirage)
    { return tirage >= 2 && tirage <= 4 ? CORPS_HARDCORE[tirage - 1] : CORPS_HARDCORE[0]; };
    const auto verifier = [&](const std::vector<int>& valeurs, unsigned int premiere)
    {
        for (std::size_t k = 0; k < valeurs.size(); ++k)
            EXPECT_EQ(image(premiere + static_cast<unsigned int>(k)), imageDe(hardcore(valeurs[k])))
                << "cell " << premiere + k << ", draw " << valeurs[k];
    };
    const auto tirages = [](const std::vector<int>& valeurs)
    {
        std::vector<int> r;
        for (int v : valeurs)
            r.push_back(TIRAGE_DONNANT[v]);
        return r;
    };

    const std::vector<int> bascule = {0, 1, 2, 3, 4, 5};
    tirerDans(tirages(bascule));
    serpent().activerHardcoreMode();
    EXPECT_EQ(m_nombreTirages, 6u);
    verifier(bascule, 1);

    const std::vector<int> croissance = {6, 3, 2};
    tirerDans(tirages(croissance));
    serpent().ajoutterQueue(3);
    EXPECT_EQ(m_nombreTirages, 3u);
    verifier(croissance, 7);

    // Each switch into hardcore draws the pattern anew.
    serpent().activerNormalMode();
    // Neighbours repeat and the order differs from both earlier lists, so pictures kept from the
    // first switch would not match.
    const std::vector<int> nouveauMotif = {4, 4, 3, 3, 2, 2, 4, 4, 3};
    tirerDans(tirages(nouveauMotif));
    serpent().activerHardcoreMode();
    EXPECT_EQ(m_nombreTirages, 9u);
    verifier(nouveauMotif, 1);
}

TEST_F(PersonnageTest, SwitchingIntoTheCurrentModeDoesNothing)
{
    const struct
    {
        const char* nom;
        Operation activer;
    } cas[] = {
        {"normal", &Personnage::activerNormalMode},
        {"hardcore", &Personnage::activerHardcoreMode},
        {"meat", &Personnage::activerMeatMode},
        {"cortex", &Personnage::activerCortexMode},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.nom);
        Personnage& s = serpent();
        s.reinitialiser();
        (s.*c.activer)();
        const int mode = s.getMode();
        std::vector<const sf::Texture*> images;
        for (unsigned int i = 0; i < 7; ++i)
            images.push_back(image(i));
        // The marker stands in for the mode's track: if the second switch touched the music, this
        // path would be replaced.
        m_RM.changerBGM("marqueur");
        // Resets the count, so that a body pattern drawn again in hardcore would be seen even if
        // it happened to give the same pictures.
        tirerDans({});

        (s.*c.activer)();
        EXPECT_EQ(s.getMode(), mode);
        EXPECT_EQ(m_RM.getCheminBGM(), "marqueur") << "the music must not restart";
        EXPECT_EQ(m_nombreTirages, 0u);
        for (unsigned int i = 0; i < 7; ++i)
            EXPECT_EQ(image(i), images[i]) << "cell " << i;
    }
}

TEST_F(PersonnageTest, CellsKeepTheSizeOfTheirFirstPicture)
{
    DossierDonnees::image(TETE_CORTEX, 30, 30);
    DossierDonnees::image(CORPS_CORTEX, 9, 9);
    serpent().activerCortexMode();
    serpent().ajoutterQueue(1);
    for (unsigned int i = 0; i < 7; ++i)
        EXPECT_EQ(serpent().getSprite(i).getTextureRect(),
                  sf::IntRect({0, 0}, {Personnage::PAS, Personnage::PAS}))
            << "cell " << i;
    EXPECT_EQ(image(0), imageDe(TETE_CORTEX));
    EXPECT_EQ(image(6), imageDe(CORPS_CORTEX));
    EXPECT_EQ(serpent().getSprite(7).getTextureRect(), sf::IntRect({0, 0}, {9, 9}));

    serpent().reinitialiser();
    verifierSerpentNeuf();
}

class AffichageTest : public PersonnageTest
{
  protected:
    sf::Image dessiner()
    {
        s_fenetre->clear(sf::Color::Black);
        serpent().afficher();
        sf::Texture capture;
        EXPECT_TRUE(capture.resize({Map::LARGEUR, Map::HAUTEUR}));
        capture.update(*s_fenetre);
        return capture.copyToImage();
    }
};

TEST_F(AffichageTest, DrawsFromTheTailToTheHead)
{
    // 30-pixel body cells overlap the cell behind them, the 40-pixel head the neck.
    DossierDonnees::image(TETE, 40, 40, sf::Color::Red);
    DossierDonnees::image(TETE_HARDCORE, 40, 40, sf::Color::Red);
    DossierDonnees::image(CORPS, 30, 30);
    const sf::Color couleurs[] = {sf::Color::Green, sf::Color::Blue, sf::Color::Yellow};
    for (int v = 2; v <= 4; ++v)
        DossierDonnees::image(CORPS_HARDCORE[v - 1], 30, 30, couleurs[v - 2]);
    tirerDans({TIRAGE_DONNANT[2], TIRAGE_DONNANT[3], TIRAGE_DONNANT[4], TIRAGE_DONNANT[2],
               TIRAGE_DONNANT[3], TIRAGE_DONNANT[4]});
    serpent().activerHardcoreMode();

    const sf::Image ecran = dessiner();
    EXPECT_EQ(ecran.getPixel({525, 110}), sf::Color::Red) << "the head covers the neck";
    for (unsigned int i = 1; i < 6; ++i)
    {
        const unsigned int x = 520 + Personnage::PAS * (i - 1) + 20;
        EXPECT_EQ(ecran.getPixel({x, 110}), couleurs[(i - 1) % 3]) << "cell " << i;
    }
    EXPECT_EQ(ecran.getPixel({630, 110}), couleurs[2]) << "tail";
}

TEST_F(AffichageTest, MissingPicturesLeaveCellsInvisible)
{
    DossierDonnees::image(TETE_MEAT, Personnage::PAS, Personnage::PAS, sf::Color::Red);
    std::filesystem::remove(Fonctions::cheminFichier(CORPS_MEAT));
    EXPECT_EQ(dessiner().getPixel({525, 105}), sf::Color::White);

    serpent().activerMeatMode();
    serpent().ajoutterQueue(1);
    EXPECT_EQ(serpent().getSprite(7).getTextureRect(), sf::IntRect());
    const sf::Image ecran = dessiner();
    EXPECT_EQ(ecran.getPixel({505, 90}), sf::Color::Red);
    EXPECT_EQ(ecran.getPixel({525, 105}), sf::Color::Black) << "neck";
    EXPECT_EQ(ecran.getPixel({625, 105}), sf::Color::Black) << "tail";

    // The game runs on.
    pas(HAUT);
    EXPECT_EQ(position(0), sf::Vector2f(500.f, 68.f));
}
} // namespace

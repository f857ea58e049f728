#include "dossier_donnees.hpp"
#include "evenements_x11.hpp"
#include "horloge.hpp"
#include "map.hpp"
#include "ressourcemanager.hpp"

#include <gtest/gtest.h>

namespace
{
const char* const INTRO = "data\\graphics\\window\\intro.png";

TEST(Degrade, OpacityFollowsTheClockAndStaysInRange)
{
    struct Cas
    {
        float t;
        int alpha;
    };
    const Cas cas[] = {
        {-0.5f, 0}, {0.f, 0},   {0.5f, 127}, {1.f, 255}, {1.01f, 255},
        {2.f, 255}, {3.f, 255}, {3.5f, 127}, {4.f, 0},   {4.2f, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(RessourceManager::opaciteDegrade(c.t, 1.f, 2.f), c.alpha) << "t = " << c.t;

    // Without a transition the picture shows for the display time, then goes.
    EXPECT_EQ(RessourceManager::opaciteDegrade(0.f, 0.f, 2.f), 255);
    EXPECT_EQ(RessourceManager::opaciteDegrade(2.f, 0.f, 2.f), 0);
}

// A real window under the test display; time is manual and moves a little at
// every reading, so a fade runs its course in a fraction of a second.
class DegradeFenetre : public ::testing::Test
{
  protected:
    DegradeFenetre()
    {
        DossierDonnees::image(INTRO, Map::LARGEUR, Map::HAUTEUR, sf::Color(200, 40, 40));
        m_fenetre.create(sf::VideoMode({Map::LARGEUR, Map::HAUTEUR}), "fondu", sf::Style::None);
        Horloge::utiliserTempsManuel();
        Horloge::avancerAChaqueLecture(0.002);
    }
    ~DegradeFenetre() override
    {
        Horloge::utiliserTempsReel();
    }

    bool degrade()
    {
        return m_manager.afficheImageEnDegrade(m_fenetre, INTRO, 1.f, 2.f);
    }

    // Elapsed manual time since the fade began, read without moving it.
    static double tempsEcoule(Horloge& debut)
    {
        Horloge::avancerAChaqueLecture(0.0);
        return debut.getElapsedTime();
    }

    DossierDonnees m_dossier;
    RessourceManager m_manager;
    sf::RenderWindow m_fenetre;
};

TEST_F(DegradeFenetre, RunsItsFullCourseWithoutInput)
{
    Horloge debut;
    EXPECT_TRUE(degrade());
    EXPECT_GT(tempsEcoule(debut), 4.0);
    EXPECT_TRUE(m_fenetre.isOpen());
    // The picture stays cached for the next fade.
    EXPECT_EQ(m_manager.getImage(INTRO)->getSize(), sf::Vector2u(Map::LARGEUR, Map::HAUTEUR));
}

TEST_F(DegradeFenetre, OtherKeysDoNotInterrupt)
{
    evenements_x11::touche(m_fenetre, "a");
    evenements_x11::touche(m_fenetre, "Return");
    EXPECT_TRUE(degrade());
}

TEST_F(DegradeFenetre, EscapeOrAMouseReleaseCutsItShort)
{
    evenements_x11::touche(m_fenetre, "Escape");
    Horloge debut;
    EXPECT_FALSE(degrade());
    EXPECT_LT(tempsEcoule(debut), 1.0);
    EXPECT_TRUE(m_fenetre.isOpen());

    Horloge::avancerAChaqueLecture(0.002);
    evenements_x11::relacheBouton(m_fenetre, Map::LARGEUR / 2, Map::HAUTEUR / 2, 3);
    EXPECT_FALSE(degrade());
    EXPECT_TRUE(m_fenetre.isOpen());
}

TEST_F(DegradeFenetre, CloseRequestClosesTheWindow)
{
    evenements_x11::demandeFermeture(m_fenetre);
    EXPECT_FALSE(degrade());
    EXPECT_FALSE(m_fenetre.isOpen());
    // On a closed window there is nothing to wait for.
    EXPECT_FALSE(degrade());
}

TEST_F(DegradeFenetre, MissingPictureStillTakesItsTime)
{
    Horloge debut;
    EXPECT_TRUE(m_manager.afficheImageEnDegrade(m_fenetre, "data\\absente.png", 1.f, 2.f));
    EXPECT_GT(tempsEcoule(debut), 4.0);
}
} // namespace

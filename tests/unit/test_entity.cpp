#include "dossier_donnees.hpp"
#include "entity.hpp"
#include "horloge.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"
#include "terrain_de_test.hpp"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Indexed by kind: entry n must be the picture of kind n, since SetUp and the tests look pictures
// up by the type number.
const std::string IMAGES[] = {
    "data\\graphics\\map\\entity\\test.png",   "data\\graphics\\map\\entity\\test2.png",
    "data\\graphics\\map\\entity\\test3.png",  "data\\graphics\\map\\entity\\test4.png",
    "data\\graphics\\map\\entity\\cut.png",    "data\\graphics\\map\\entity\\pansement.png",
    "data\\graphics\\map\\entity\\cortex.png", "data\\graphics\\map\\entity\\soldes5.png",
};
const std::string CROC = "data\\sounds\\croc.wav";
const std::string CORTEX = "data\\sounds\\cortex.wav";
const int NORMAL = Personnage::MODE_NORMAL;
const int HARDCORE = Personnage::MODE_HARDCORE;
const int MEAT = Personnage::MODE_MEAT;
const int MODE_CORTEX = Personnage::MODE_CORTEX;
// A sprite's colour multiplies its texture, so opaque white shows the picture unchanged and alpha
// 0 makes it vanish.
const sf::Color MONTRE(255, 255, 255, 255);
const sf::Color CACHE(0, 0, 0, 0);

sf::Color couleurDe(int type)
{
    return sf::Color(static_cast<std::uint8_t>(30 * type), 200,
                     static_cast<std::uint8_t>(100 + type));
}

class EntityTest : public TerrainDeTest
{
  protected:
    // m_RM already exists when these files are written. That works because nothing here asks it
    // for a picture: the first request comes from a test body.
    void SetUp() override
    {
        TerrainDeTest::SetUp();
        // Each kind's picture has its own colour, so that a drawing tells them apart.
        for (int type = 0; type < Entity::NOMBRE_TYPES; ++type)
            DossierDonnees::image(IMAGES[type], Personnage::PAS, Personnage::PAS, couleurDe(type));
        for (const char* nom : {"tete", "corps", "tetehardcore", "corpshardcore", "tetemeat",
                                "corpsmeat", "tetecortex", "corpscortex"})
            DossierDonnees::image(std::string("data\\graphics\\character\\") + nom + ".png",
                                  Personnage::PAS, Personnage::PAS);
        // Long enough to be still playing when a test looks.
        DossierDonnees::son(CROC, 2.f, 440.f);
        DossierDonnees::son(CORTEX, 2.f, 660.f);
    }

    sf::Image dessiner(Entity& entity)
    {
        s_fenetre->clear(sf::Color::Black);
        entity.afficher();
        sf::Texture capture;
        EXPECT_TRUE(capture.resize({Map::LARGEUR, Map::HAUTEUR}));
        capture.update(*s_fenetre);
        return capture.copyToImage();
    }

    // Before what loads from it, so that it goes last.
    DossierDonnees m_dossier;
    RessourceManager m_RM;
};

// A fresh snake and score with their own manager, so that its one effect
// player, once a pickup is taken, tells which sound was played.
struct Partie
{
    // The order counts: with the multiplier raised from 1 to 2 first, 50 points become 100. These
    // two calls also account for the one transformation and the one object the score starts with.
    explicit Partie(sf::RenderWindow* fenetre)
    {
        serpent.charger(fenetre, &manager);
        // Points count double from here, and the score starts at 100.
        score.augmenterMultiplier(1.f);
        score.ajoutterPoints(50);
    }

    // Changes the snake directly and leaves the score alone, so the count of transformations stays
    // at 1 whatever the starting mode. MODE_NORMAL matches no branch and keeps the new snake as it
    // is.
    void mettreEnMode(int mode)
    {
        if (mode == HARDCORE)
            serpent.activerHardcoreMode();
        else if (mode == MEAT)
            serpent.activerMeatMode();
        else if (mode == MODE_CORTEX)
            serpent.activerCortexMode();
    }

    // Declared before the snake, which is handed its address, so that it is destroyed after it.
    RessourceManager manager;
    Personnage serpent;
    Score score{nullptr};
};

TEST_F(EntityTest, EachKindActsOnTheSnakeAndTheScoreThenBites)
{
    // From a snake of 7 cells at speed 0.3, a score of 100 with the multiplier
    // at 2 (1 object eaten, 1 transformation).
    const struct
    {
        const char* cas;
        int type;
        int modeAvant;
        int taille;
        float vitesse;
        double score;
        float multiplier;
        int objets;
        int transformations;
        int modeApres;
        const std::string& son;
    } cas[] = {
        {"test", 0, NORMAL, 10, 0.3f - 0.01f, 110, 2.f, 2, 1, NORMAL, CROC},
        {"test2", 1, NORMAL, 14, 0.3f + 0.015f, 120, 2.f, 2, 1, NORMAL, CROC},
        {"test3", 2, NORMAL, 8, 0.3f - 0.025f, 106, 2.f, 2, 1, NORMAL, CROC},
        {"test4", 3, NORMAL, 17, 0.3f + 0.04f, 130, 2.f, 2, 1, NORMAL, CROC},
        // Points at the multiplier in force, raised afterwards.
        {"cut", 4, NORMAL, 12, 0.3f - 0.05f, 500, 2.5f, 2, 2, HARDCORE, CROC},
        {"pansement", 5, NORMAL, 12, 0.3f - 0.1f, 1100, 2.75f, 2, 2, MEAT, CROC},
        {"cortex", 6, NORMAL, 17, 0.3f + 0.05f, 2100, 2.75f, 2, 2, MODE_CORTEX, CORTEX},
        {"soldes5", 7, NORMAL, 17, 0.3f, 100 * double(1.05f), 2.f, 2, 1, NORMAL, CROC},
        // A mode pickup in its own mode does nothing, but still sounds.
        {"cut in hardcore", 4, HARDCORE, 7, 0.3f, 100, 2.f, 1, 1, HARDCORE, CROC},
        {"pansement in meat", 5, MEAT, 7, 0.3f, 100, 2.f, 1, 1, MEAT, CROC},
        {"cortex in cortex", 6, MODE_CORTEX, 7, 0.3f, 100, 2.f, 1, 1, MODE_CORTEX, CORTEX},
        // The sound follows the mode the pickup leaves the snake in.
        {"test in cortex", 0, MODE_CORTEX, 10, 0.3f - 0.01f, 110, 2.f, 2, 1, MODE_CORTEX, CORTEX},
        {"soldes5 in cortex", 7, MODE_CORTEX, 17, 0.3f, 100 * double(1.05f), 2.f, 2, 1, MODE_CORTEX,
         CORTEX},
        {"cut in cortex", 4, MODE_CORTEX, 12, 0.3f - 0.05f, 500, 2.5f, 2, 2, HARDCORE, CROC},
        {"pansement in cortex", 5, MODE_CORTEX, 12, 0.3f - 0.1f, 1100, 2.75f, 2, 2, MEAT, CROC},
        {"cut in meat", 4, MEAT, 12, 0.3f - 0.05f, 500, 2.5f, 2, 2, HARDCORE, CROC},
        {"cortex in hardcore", 6, HARDCORE, 17, 0.3f + 0.05f, 2100, 2.75f, 2, 2, MODE_CORTEX,
         CORTEX},
        // Unknown kinds are test pickups.
        {"kind 8", 8, NORMAL, 10, 0.3f - 0.01f, 110, 2.f, 2, 1, NORMAL, CROC},
        {"kind -1", -1, NORMAL, 10, 0.3f - 0.01f, 110, 2.f, 2, 1, NORMAL, CROC},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.cas);
        Partie p(s_fenetre);
        p.mettreEnMode(c.modeAvant);
        Entity entity(*s_fenetre, p.manager, c.type, 40.f, 60.f);
        entity.estPris(p.serpent, p.score);

        EXPECT_EQ(p.serpent.getTaille(), c.taille);
        EXPECT_FLOAT_EQ(p.serpent.getTempsEntreDeplacement(), c.vitesse);
        EXPECT_NEAR(p.score.getScore(), c.score, 1e-9);
        EXPECT_FLOAT_EQ(p.score.getMultiplier(), c.multiplier);
        EXPECT_EQ(p.score.getObjetsManges(), c.objets);
        EXPECT_EQ(p.score.getTransformations(), c.transformations);
        EXPECT_EQ(p.serpent.getMode(), c.modeApres);
        ASSERT_EQ(p.manager.getSons().size(), 1u);
        const sf::Sound& son = *p.manager.getSons().front();
        EXPECT_EQ(&son.getBuffer(), p.manager.getSoudBuffer(c.son));
        EXPECT_EQ(son.getStatus(), sf::Sound::Status::Playing);
    }
}

TEST_F(EntityTest, EachKindShowsItsPictureWhereItLies)
{
    const struct
    {
        int type;
        int typeGarde;
    } cas[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3},  {4, 4}, {5, 5},
               {6, 6}, {7, 7}, {8, 0}, {10, 0}, {-1, 0}};
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.type);
        Entity entity(*s_fenetre, m_RM, c.type, 123.f, 45.f);
        EXPECT_EQ(entity.getType(), c.typeGarde);
        const sf::Sprite sprite = entity.getSprite();
        EXPECT_EQ(&sprite.getTexture(), m_RM.getImage(IMAGES[c.typeGarde]));
        EXPECT_EQ(sprite.getPosition(), sf::Vector2f(123.f, 45.f));
        EXPECT_EQ(sprite.getColor(), MONTRE);

        const sf::Image ecran = dessiner(entity);
        EXPECT_EQ(ecran.getPixel({123, 45}), couleurDe(c.typeGarde));
        EXPECT_EQ(ecran.getPixel({139, 61}), couleurDe(c.typeGarde));
        EXPECT_EQ(ecran.getPixel({140, 61}), sf::Color::Black);
        EXPECT_EQ(ecran.getPixel({122, 45}), sf::Color::Black);
    }
}

TEST_F(EntityTest, BlinksByQuarterSecondsThroughItsLastFourSeconds)
{
    const struct
    {
        double age;
        sf::Color couleur;
        bool expire;
    } cas[] = {
        {0.0, MONTRE, false},  {10.9, MONTRE, false}, {11.0, MONTRE, false}, {11.1, CACHE, false},
        {11.3, MONTRE, false}, {11.5, CACHE, false},  {14.74, CACHE, false}, {14.9, MONTRE, false},
        {15.0, CACHE, false},  {15.001, CACHE, true}, {15.3, MONTRE, true},  {20.0, CACHE, true},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.age);
        Horloge::utiliserTempsManuel();
        Entity entity(*s_fenetre, m_RM, 2, 300.f, 200.f);
        Horloge::avancer(c.age);
        EXPECT_EQ(entity.existe(), c.expire);
        EXPECT_EQ(entity.getSprite().getColor(), c.couleur);
        const sf::Image ecran = dessiner(entity);
        EXPECT_EQ(ecran.getPixel({308, 208}), c.couleur == CACHE ? sf::Color::Black : couleurDe(2));
    }

    // The colour changes only when the pickup is asked, and the answer is a
    // matter of age alone.
    Horloge::utiliserTempsManuel();
    Entity entity(*s_fenetre, m_RM, 2, 300.f, 200.f);
    Horloge::avancer(11.1);
    EXPECT_EQ(entity.getSprite().getColor(), MONTRE);
    for (int appel = 0; appel < 3; ++appel)
    {
        EXPECT_FALSE(entity.existe());
        EXPECT_EQ(entity.getSprite().getColor(), CACHE);
    }
}

TEST_F(EntityTest, AMissingOrBrokenPictureGivesAnInvisiblePickupThatStillWorks)
{
    std::filesystem::remove(Fonctions::cheminFichier(IMAGES[3]));
    std::ofstream(Fonctions::cheminFichier(IMAGES[7])) << "not a picture";
    for (int type : {3, 7})
    {
        SCOPED_TRACE(type);
        Horloge::utiliserTempsManuel();
        Partie p(s_fenetre);
        Entity entity(*s_fenetre, p.manager, type, 300.f, 200.f);
        EXPECT_EQ(entity.getType(), type);
        EXPECT_EQ(entity.getSprite().getTextureRect(), sf::IntRect());
        EXPECT_EQ(dessiner(entity).getPixel({300, 200}), sf::Color::Black);

        Horloge::avancer(11.1);
        EXPECT_FALSE(entity.existe());
        EXPECT_EQ(entity.getSprite().getColor(), CACHE);
        Horloge::avancer(0.2);
        EXPECT_FALSE(entity.existe());
        EXPECT_EQ(entity.getSprite().getColor(), MONTRE);
        EXPECT_EQ(dessiner(entity).getPixel({300, 200}), sf::Color::Black);

        entity.estPris(p.serpent, p.score);
        EXPECT_EQ(p.serpent.getTaille(), 17);
        EXPECT_EQ(p.score.getObjetsManges(), 2);
        Horloge::avancer(4.0);
        EXPECT_TRUE(entity.existe());
    }
}
} // namespace

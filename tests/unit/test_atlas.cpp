// Drawing shortcuts must show the player exactly what the plain drawing shows:
// the snake as one batch of triangles over an atlas of its pictures, against each
// cell's sprite in turn; an opaque backdrop drawn without blending, against
// its sprite drawn plainly.
#include "dossier_donnees.hpp"
#include "fonctions.hpp"
#include "horloge.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"
#include "terrain_de_test.hpp"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>

namespace
{
const std::string CORPS_HARDCORE[] = {
    "data\\graphics\\character\\corpshardcore.png",
    "data\\graphics\\character\\corpshardcore2.png",
    "data\\graphics\\character\\corpshardcore3.png",
    "data\\graphics\\character\\corpshardcore4.png",
};

using Bascule = void (Personnage::*)();
struct Mode
{
    const char* nom;
    Bascule bascule;
};
// Hardcore comes twice, through normal: a second pattern of its four pictures.
const Mode MODES[] = {
    {"normal", &Personnage::activerNormalMode}, {"hardcore", &Personnage::activerHardcoreMode},
    {"meat", &Personnage::activerMeatMode},     {"cortex", &Personnage::activerCortexMode},
    {"normal", &Personnage::activerNormalMode}, {"hardcore", &Personnage::activerHardcoreMode},
};

class DessinTest : public TerrainDeTest
{
  protected:
    void SetUp() override
    {
        TerrainDeTest::SetUp();
        Fonctions::setTirage([this]()
                             { return std::uniform_int_distribution<int>(0, 32767)(m_graine); });
    }

    static sf::Image capture()
    {
        sf::Texture ecran;
        EXPECT_TRUE(ecran.resize({Map::LARGEUR, Map::HAUTEUR}));
        ecran.update(*s_fenetre);
        return ecran.copyToImage();
    }

    // Each cell's sprite in turn, tail first, skipping the cells whose
    // picture is empty: the drawing the batch stands in for.
    static sf::Image parSprites(const Personnage& serpent, const sf::Sprite& fond)
    {
        s_fenetre->clear(sf::Color::Black);
        s_fenetre->draw(fond);
        for (int i = serpent.getTaille() - 1; i >= 0; --i)
        {
            const sf::Sprite cellule = serpent.getSprite(static_cast<unsigned int>(i));
            const sf::Vector2u taille = cellule.getTexture().getSize();
            if (taille.x > 0 && taille.y > 0)
                s_fenetre->draw(cellule);
        }
        return capture();
    }

    static sf::Image parLot(Personnage& serpent, const sf::Sprite& fond)
    {
        s_fenetre->clear(sf::Color::Black);
        s_fenetre->draw(fond);
        serpent.afficher();
        return capture();
    }

    static void comparer(Personnage& serpent, const sf::Sprite& fond, const std::string& cas)
    {
        comparer(parSprites(serpent, fond), parLot(serpent, fond), cas);
    }

    static void comparer(const sf::Image& attendu, const sf::Image& obtenu, const std::string& cas)
    {
        int differents = 0;
        sf::Vector2u premier;
        for (unsigned int y = 0; y < Map::HAUTEUR; ++y)
            for (unsigned int x = 0; x < Map::LARGEUR; ++x)
                if (attendu.getPixel({x, y}) != obtenu.getPixel({x, y}) && differents++ == 0)
                    premier = {x, y};
        EXPECT_EQ(differents, 0) << cas << ": first difference at (" << premier.x << ", "
                                 << premier.y << ")";
    }

    // 80 cells winding over the field: turns, cells overlapping the one
    // behind, and the tail still running off the window's right edge.
    static void serpentSinueux(Personnage& serpent)
    {
        serpent.ajoutterQueue(73);
        const int virages[] = {Personnage::GAUCHE, Personnage::BAS,    Personnage::DROITE,
                               Personnage::BAS,    Personnage::GAUCHE, Personnage::BAS,
                               Personnage::DROITE, Personnage::BAS,    Personnage::GAUCHE};
        for (std::size_t v = 0; v < std::size(virages); ++v)
            for (int pas = 0; pas < (v % 2 == 0 ? 12 : 3); ++pas)
            {
                serpent.setDirection(virages[v]);
                Horloge::avancer(1.0);
                serpent.bouger();
            }
    }

    // Every mode with cells grown in it, each compared with its sprites.
    static void comparerChaqueMode(Personnage& serpent, const sf::Sprite& fond)
    {
        for (const Mode& mode : MODES)
        {
            (serpent.*mode.bascule)();
            serpent.ajoutterQueue(3);
            serpent.setDirection(Personnage::DROITE);
            Horloge::avancer(1.0);
            serpent.bouger();
            comparer(serpent, fond, mode.nom);
        }
    }

    // A picture with a pattern of colours and alphas inside a transparent margin.
    static sf::Image motif(unsigned int largeur, unsigned int hauteur, std::uint8_t teinte,
                           unsigned int marge, bool opaque = false)
    {
        sf::Image image({largeur, hauteur}, sf::Color::Transparent);
        for (unsigned int y = marge; y + marge < hauteur; ++y)
            for (unsigned int x = marge; x + marge < largeur; ++x)
                image.setPixel({x, y}, sf::Color(static_cast<std::uint8_t>(x * 13), teinte,
                                                 static_cast<std::uint8_t>(y * 11),
                                                 opaque ? 255
                                                        : static_cast<std::uint8_t>(
                                                              60 + (x * 7 + y * 5) % 196)));
        return image;
    }

    // The winding snake, loaded from the manager's pictures, compared in every
    // mode over the playfield's backdrop.
    void comparerSurLeFond(Personnage& serpent, RessourceManager& manager)
    {
        serpent.charger(s_fenetre, &manager);
        const sf::Sprite fond(*manager.getImage("data\\graphics\\map\\background.png"));
        serpentSinueux(serpent);
        comparerChaqueMode(serpent, fond);
    }

    std::mt19937 m_graine{7};
};

TEST_F(DessinTest, TheBatchShowsWhatTheSpritesShowWithTheGamesPictures)
{
    // The game's own asset folder, from the repository's root.
    RessourceManager manager;
    Personnage serpent;
    comparerSurLeFond(serpent, manager);

    // The hardcore pattern compared above used all four pictures.
    serpent.activerHardcoreMode();
    std::set<const sf::Texture*> images;
    for (int i = 1; i < serpent.getTaille(); ++i)
        images.insert(&serpent.getSprite(static_cast<unsigned int>(i)).getTexture());
    for (const std::string& chemin : CORPS_HARDCORE)
        EXPECT_EQ(images.count(manager.getImage(chemin)), 1u) << chemin;
}

TEST_F(DessinTest, TheBatchShowsWhatTheSpritesShowWithAwkwardPictures)
{
    const DossierDonnees dossier;
    // Translucent pixels and margins, pictures larger and smaller than the
    // cells that show them (cropped, or their edge stretched), one fully
    // transparent, two missing.
    DossierDonnees::image("data\\graphics\\map\\background.png",
                          motif(Map::LARGEUR, Map::HAUTEUR, 90, 0));
    DossierDonnees::image("data\\graphics\\character\\tete.png",
                          motif(Personnage::PAS, Personnage::PAS, 200, 2));
    DossierDonnees::image("data\\graphics\\character\\corps.png", motif(20, 23, 40, 0));
    DossierDonnees::image("data\\graphics\\character\\tetehardcore.png", motif(30, 30, 10, 0));
    DossierDonnees::image(CORPS_HARDCORE[0], motif(9, 9, 120, 0));
    DossierDonnees::image(CORPS_HARDCORE[1], motif(20, 23, 0, 12));
    DossierDonnees::image(CORPS_HARDCORE[3], motif(20, 23, 250, 3));
    DossierDonnees::image("data\\graphics\\character\\corpsmeat.png", motif(26, 10, 70, 1));
    DossierDonnees::image("data\\graphics\\character\\tetecortex.png",
                          motif(Personnage::PAS, Personnage::PAS, 160, 5));
    DossierDonnees::image("data\\graphics\\character\\corpscortex.png", motif(20, 23, 30, 4));

    RessourceManager manager;
    Personnage serpent;
    comparerSurLeFond(serpent, manager);
}

TEST_F(DessinTest, TheBackdropShowsWhatItsSpriteShowsOpaqueOrNot)
{
    const DossierDonnees dossier;
    for (const bool opaque : {true, false})
    {
        DossierDonnees::image("data\\graphics\\map\\background.png",
                              motif(Map::LARGEUR, Map::HAUTEUR, 90, 0, opaque));
        RessourceManager manager;
        Score score(nullptr);
        Map map;
        map.charger(&manager, s_fenetre, &score);
        const sf::Sprite fond(*manager.getImage("data\\graphics\\map\\background.png"));
        const sf::Color dessous(30, 160, 90, 200);
        s_fenetre->clear(dessous);
        s_fenetre->draw(fond);
        const sf::Image attendu = capture();
        s_fenetre->clear(dessous);
        map.afficherBackground();
        comparer(attendu, capture(), opaque ? "opaque backdrop" : "translucent backdrop");
    }
}
} // namespace

#include "dossier_donnees.hpp"
#include "filtreerreurs.hpp"
#include "fonctions.hpp"

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>
#include <SFML/System/Err.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace
{
void ecrireOctets(const std::string& chemin, const std::string& octets)
{
    // Binary mode keeps the bytes exactly as given; text mode on Windows would rewrite line ends.
    std::ofstream(DossierDonnees::fichier(chemin), std::ios::binary) << octets;
}

// A real picture cut in half: the picture library fails deep inside the file.
void imageCoupee(const std::string& chemin)
{
    DossierDonnees::image(chemin, 64, 64, sf::Color(10, 200, 30));
    const std::string f = Fonctions::cheminFichier(chemin);
    std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
}

// A fresh resource of kind R read from the game's path c.
template <typename R> bool lire(const std::string& c)
{
    // The resource is new at each call, so if the second reading says nothing, that cannot come
    // from state kept in the resource.
    R ressource;
    return Fonctions::chargerFichier(ressource, c);
}

// Each asset read through the real libraries, twice (the game opens the music
// again at each game): what reaches stderr is the game's line, once, or nothing.
TEST(FiltreErreurs, ABrokenFileIsToldOnceInTheGamesWordsAndTheLibrariesLinesAreDropped)
{
    struct Cas
    {
        const char* fichier;
        std::function<void(const std::string&)> preparer;
        std::function<bool(const std::string&)> lire;
        // The whole expected output. An empty string also means that the file must load, and the
        // check on lu relies on this.
        const char* attendu;
    };
    // Enough bytes that the file counts as damaged and not as empty, which has a message of its
    // own.
    const auto hasard = [](const std::string& c) { ecrireOctets(c, std::string(3000, '\x5a')); };
    const auto vide = [](const std::string& c) { ecrireOctets(c, ""); };
    // Asks for the path but writes no file. The asset folder has to be there for this case, since
    // without it a file that cannot be read is not reported at all.
    const auto absent = [](const std::string& c) { DossierDonnees::fichier(c); };
    const Cas cas[] = {
        {"data\\a.png", imageCoupee, lire<sf::Image>,
         "zorlane: cannot read the picture data/a.png (damaged, or not a picture); the game runs "
         "on without it\n"},
        {"data\\b.png", hasard, lire<sf::Texture>,
         "zorlane: cannot read the picture data/b.png (damaged, or not a picture); the game runs "
         "on without it\n"},
        {"data\\c.png", vide, lire<sf::Texture>,
         "zorlane: cannot read the picture data/c.png (empty file); the game runs on without it\n"},
        {"data\\d.png", absent, lire<sf::Image>,
         "zorlane: cannot read the picture data/d.png (no such file); the game runs on without "
         "it\n"},
        {"data\\e.wav", hasard, lire<sf::SoundBuffer>,
         "zorlane: cannot read the sound data/e.wav (damaged, or not a sound); the game runs on "
         "without it\n"},
        {"data\\f.ogg", hasard, lire<sf::Music>,
         "zorlane: cannot read the sound data/f.ogg (damaged, or not a sound); the game runs on "
         "without it\n"},
        {"data\\g.ttf", hasard, lire<sf::Font>,
         "zorlane: cannot read the font data/g.ttf (damaged, or not a font); the game runs on "
         "without it\n"},
        {"data\\h.png", [](const std::string& c) { DossierDonnees::image(c, 4, 4); },
         lire<sf::Texture>, ""},
        {"data\\i.wav", [](const std::string& c) { DossierDonnees::son(c, 0.1f); },
         lire<sf::SoundBuffer>, ""},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.fichier);
        DossierDonnees dossier;
        c.preparer(c.fichier);
        std::ostringstream sortie;
        {
            // sortie is declared outside the block because the filter writes to it and must be
            // destroyed first.
            FiltreErreurs filtre(sortie);
            const bool lu = c.lire(c.fichier);
            EXPECT_EQ(lu, *c.attendu == '\0');
            // The second reading must give the same answer. A repeated message would show up in
            // the exact comparison below.
            EXPECT_EQ(c.lire(c.fichier), lu);
        }
        EXPECT_EQ(sortie.str(), c.attendu);
    }
}

// Without the asset folder the resource manager says so once; its files are
// not told one by one.
TEST(FiltreErreurs, NoFileIsToldWithoutTheAssetFolder)
{
    // No file is asked of this folder, so there is no data directory in it.
    DossierDonnees dossier;
    std::ostringstream sortie;
    {
        FiltreErreurs filtre(sortie);
        sf::Texture t;
        sf::Font p;
        sf::Music m;
        // Only the message is withheld: the caller still gets false for the picture, the font and
        // the music alike.
        EXPECT_FALSE(Fonctions::chargerFichier(t, "data\\graphics\\window\\menu.png"));
        EXPECT_FALSE(Fonctions::chargerFichier(p, "data\\fonts\\zorlane.ttf"));
        EXPECT_FALSE(Fonctions::chargerFichier(m, "data\\sounds\\bgm.ogg"));
    }
    EXPECT_EQ(sortie.str(), "");
}

// Lines of no known cause pass unchanged; a hold lets its lines through
// unless told to drop them, and an inner hold's lines go to the outer one.
TEST(FiltreErreurs, HeldLinesPassOnUnlessDropped)
{
    struct Cas
    {
        const char* quoi;
        std::function<void()> ecrire;
        const char* attendu;
    };
    const Cas cas[] = {
        {"no hold", [] { sf::err() << "Failed to create window" << std::endl; },
         "Failed to create window\n"},
        {"an unfinished last line", [] { sf::err() << "Failed to create" << std::flush; },
         "Failed to create\n"},
        {"an unfinished line flushed in a dropped hold, then a line after it",
         []
         {
             {
                 FiltreErreurs::Retenue r;
                 r.taire();
                 sf::err() << "miniaudio ERROR: gone." << std::flush;
             }
             sf::err() << "after" << std::endl;
         },
         "after\n"},
        {"a hold let through",
         []
         {
             FiltreErreurs::Retenue r;
             sf::err() << "one" << std::endl;
         },
         "one\n"},
        {"a hold dropped, before and after the drop",
         []
         {
             FiltreErreurs::Retenue r;
             sf::err() << "one" << std::endl;
             r.taire();
             sf::err() << "two" << std::endl;
         },
         ""},
        {"an inner hold let through into a dropped outer one",
         []
         {
             FiltreErreurs::Retenue dehors;
             {
                 FiltreErreurs::Retenue dedans;
                 sf::err() << "one" << std::endl;
             }
             dehors.taire();
         },
         ""},
        {"an inner hold dropped in an outer one let through",
         []
         {
             FiltreErreurs::Retenue dehors;
             sf::err() << "one" << std::endl;
             {
                 FiltreErreurs::Retenue dedans;
                 sf::err() << "two" << std::endl;
                 dedans.taire();
             }
             sf::err() << "three" << std::endl;
         },
         "one\nthree\n"},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.quoi);
        std::ostringstream sortie;
        {
            FiltreErreurs filtre(sortie);
            c.ecrire();
        }
        EXPECT_EQ(sortie.str(), c.attendu);
    }
}

// The audio device's own thread writes as the device fails; the game's
// verdict comes at its next looks and decides whether those lines pass.
TEST(FiltreErreurs, AWatchKeepsOtherThreadsLinesForTheGamesVerdict)
{
    const auto depuisUnAutreFil = [](const char* ligne)
    { std::thread([ligne] { sf::err() << ligne << std::endl; }).join(); };
    std::ostringstream sortie;
    {
        FiltreErreurs filtre(sortie);
        FiltreErreurs::ouvrirVeille();
        depuisUnAutreFil("opening");
        FiltreErreurs::taireVeille();
        EXPECT_EQ(sortie.str(), "") << "how the device opened, once it plays";

        depuisUnAutreFil("a buffer");
        {
            FiltreErreurs::Retenue retenue;
            retenue.taire();
            depuisUnAutreFil("during a hold of the game's");
        }
        sf::err() << "main" << std::endl;
        EXPECT_EQ(sortie.str(), "main\n") << "the main thread's lines never wait";
        FiltreErreurs::laisserPasserVeille();
        EXPECT_EQ(sortie.str(), "main\n") << "written since the last look: may be a loss";
        FiltreErreurs::laisserPasserVeille();
        EXPECT_EQ(sortie.str(), "main\na buffer\nduring a hold of the game's\n");

        depuisUnAutreFil("device invalidated");
        FiltreErreurs::laisserPasserVeille();
        FiltreErreurs::fermerVeille();
        depuisUnAutreFil("after the watch");
        EXPECT_EQ(sortie.str(), "main\na buffer\nduring a hold of the game's\nafter the watch\n")
            << "what led to the loss is dropped with it";

        FiltreErreurs::ouvrirVeille();
        depuisUnAutreFil("at the end");
    }
    EXPECT_EQ(sortie.str(),
              "main\na buffer\nduring a hold of the game's\nafter the watch\nat the end\n")
        << "what waits when the game ends passes";
}

TEST(FiltreErreurs, GivesTheErrorStreamBackWhenDestroyed)
{
    std::streambuf* avant = sf::err().rdbuf();
    std::ostringstream sortie;
    {
        FiltreErreurs filtre(sortie);
        // The filter is itself the stream buffer that sf::err() writes to while it lives, so the
        // old buffer has to be put back before the filter goes.
        EXPECT_EQ(sf::err().rdbuf(), &filtre);
    }
    EXPECT_EQ(sf::err().rdbuf(), avant);
    // Without a filter a hold holds nothing.
    FiltreErreurs::Retenue r;
    // There is nothing to compare here: creating, silencing and destroying a hold with no filter
    // in place simply has to work.
    r.taire();
}
} // namespace

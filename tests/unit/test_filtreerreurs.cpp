#include "dossier_donnees.hpp"
#include "filtreerreurs.hpp"

#include <SFML/System/Err.hpp>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
// A failed call on the audio device, as the audio library reports it.
const char* const BLOC_AUDIO = "An internal OpenAL call failed in SoundSource.cpp(37).\n"
                               "Expression:\n"
                               "   alGenSources(1, &m_source)\n"
                               "Error description:\n"
                               "   AL_INVALID_OPERATION\n"
                               "   The specified operation is not allowed in the current state.\n"
                               "\n";
const char* const SANS_APPAREIL = "Failed to open the audio device\n";
const char* const MUSIQUE_CASSEE =
    "Failed to open sound file \"data/sounds/bgm.ogg\" (format not supported)\n";
const char* const IMAGE_CASSEE =
    "Failed to load image \"data/graphics/window/menu.png\". Reason: Corrupt PNG\n";
const char* const IMAGE_VIDE = "Trying to access the pixels of an empty image\n";

std::string repeter(const std::string& texte, int fois)
{
    std::string r;
    for (int i = 0; i < fois; ++i)
        r += texte;
    return r;
}

TEST(FiltreErreurs, OneLineOfTheGamesPerKnownCauseAndEveryOtherLineUnchanged)
{
    struct Cas
    {
        const char* quoi;
        bool dossierDonnees;
        bool sonPerdu;
        std::string ecrit;
        std::string attendu;
    };
    const std::string MUSIQUE_LUE =
        "zorlane: cannot read the sound data/sounds/bgm.ogg (format not "
        "supported); the game runs on without it\n";
    const Cas cas[] = {
        {"a line of no known cause", true, false, "Failed to create window\n",
         "Failed to create window\n"},
        {"a failed audio call on a working device", true, false, BLOC_AUDIO, BLOC_AUDIO},
        {"no device, then the failed calls it brings", true, false,
         SANS_APPAREIL + repeter(BLOC_AUDIO, 8) + SANS_APPAREIL, ""},
        {"the device lost, then the failed calls", true, true, repeter(BLOC_AUDIO, 3), ""},
        {"and a stranger line after them still passes", true, true,
         std::string(BLOC_AUDIO) + "Failed to create window\n", "Failed to create window\n"},
        {"a broken music file, opened at each game", true, false, repeter(MUSIQUE_CASSEE, 3),
         MUSIQUE_LUE},
        {"a broken picture, then its empty pixels", true, false,
         std::string(IMAGE_CASSEE) + IMAGE_VIDE + IMAGE_VIDE,
         "zorlane: cannot read the picture data/graphics/window/menu.png (Corrupt PNG); the game "
         "runs on without it\n"},
        {"empty pixels with no broken picture", true, false, IMAGE_VIDE, IMAGE_VIDE},
        {"no asset folder: its files are not told one by one", false, false,
         std::string(IMAGE_CASSEE) + MUSIQUE_CASSEE + IMAGE_VIDE +
             "Failed to load font \"data/fonts/zorlane.ttf\" (failed to create the font face)\n",
         ""},
        {"a font that cannot be read", true, false,
         "Failed to load font \"data/fonts/zorlane.ttf\" (failed to create the font face)\n",
         "zorlane: cannot read the font data/fonts/zorlane.ttf (failed to create the font face); "
         "the game runs on without it\n"},
        {"the sound server gone, in OpenAL Soft's own log", true, false,
         "AL lib: (EE) ALCpulsePlayback_contextStateCallback: Received context failure!\n"
         "AL lib: (EE) ALCpulsePlayback_streamStateCallback: Received stream failure!\n",
         ""},
        {"another error in OpenAL Soft's log", true, false,
         "AL lib: (EE) alc_initconfig: Failed to open log file\n",
         "AL lib: (EE) alc_initconfig: Failed to open log file\n"},
        {"vertical sync, which the game never asks for", true, false,
         "Setting vertical sync not supported\n", ""},
        {"an unfinished last line", true, false, "Failed to create", "Failed to create\n"},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.quoi);
        DossierDonnees dossier;
        if (c.dossierDonnees)
            std::filesystem::create_directory("data");
        std::ostringstream sortie;
        {
            FiltreErreurs filtre(sortie);
            if (c.sonPerdu)
                FiltreErreurs::sonPerdu();
            sf::err() << c.ecrit << std::flush;
        }
        EXPECT_EQ(sortie.str(), c.attendu);
    }
}

TEST(FiltreErreurs, GivesTheErrorStreamBackWhenDestroyed)
{
    std::streambuf* avant = sf::err().rdbuf();
    std::ostringstream sortie;
    {
        FiltreErreurs filtre(sortie);
        EXPECT_EQ(sf::err().rdbuf(), &filtre);
    }
    EXPECT_EQ(sf::err().rdbuf(), avant);
    // Without a filter, telling it of a lost device does nothing.
    FiltreErreurs::sonPerdu();
}
} // namespace

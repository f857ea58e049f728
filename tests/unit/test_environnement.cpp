// What the game does on a machine that lacks something it needs: a display,
// a sound device or its asset folder. Each lack is told in one line on
// stderr; only the missing display stops the game.
#include "InfSystem.hpp"
#include "dossier_donnees.hpp"
#include "plateforme.hpp"
#include "ressourcemanager.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

#ifdef _WIN32
#include <thread>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace
{
const char* const SON = "data\\sounds\\croc.wav";
const char* const MUSIQUE = "data\\sounds\\bgm.ogg";

// The game's own lines in what was written to stderr, leaving out the audio
// library's.
std::vector<std::string> lignesDuJeu(const std::string& sortie)
{
    std::vector<std::string> lignes;
    std::istringstream flux(sortie);
    for (std::string ligne; std::getline(flux, ligne);)
        if (ligne.rfind("zorlane: ", 0) == 0)
            lignes.push_back(ligne);
    return lignes;
}

bool contient(const std::string& texte, const std::string& morceau)
{
    return texte.find(morceau) != std::string::npos;
}

class SansAppareilAudioTest : public ::testing::Test
{
  protected:
    SansAppareilAudioTest()
    {
        DossierDonnees::son(SON, 0.5f);
        DossierDonnees::son(MUSIQUE, 3.f, 220.f);
        RessourceManager::setDetectionSon([] { return false; });
        ::testing::internal::CaptureStderr();
        m_manager.emplace();
        m_sortie = ::testing::internal::GetCapturedStderr();
    }
    ~SansAppareilAudioTest() override
    {
        m_manager.reset();
        RessourceManager::setDetectionSon({});
    }

    DossierDonnees m_dossier;
    std::optional<RessourceManager> m_manager;
    std::string m_sortie;
};

TEST_F(SansAppareilAudioTest, SaysSoOnceAndKeepsEverySoundSilent)
{
    RessourceManager& m = *m_manager;
    EXPECT_FALSE(m.sonDisponible());
    const std::vector<std::string> lignes = lignesDuJeu(m_sortie);
    ASSERT_EQ(lignes.size(), 1u) << m_sortie;
    EXPECT_TRUE(contient(lignes[0], "no audio device")) << lignes[0];

    // What the game does with sound, in the order a game does it.
    EXPECT_TRUE(m.joueSon(SON));
    m.changerBGM(MUSIQUE);
    EXPECT_EQ(m.getCheminBGM(), MUSIQUE);
    m.changerBGM("data\\sounds\\bgmcortex.ogg");
    EXPECT_EQ(m.getCheminBGM(), "data\\sounds\\bgmcortex.ogg");
    m.pauseBGM();
    m.reprendreBGM();
    EXPECT_TRUE(m.joueSon(SON));
    EXPECT_TRUE(m.joueSon("data\\sounds\\absent.wav"));

    EXPECT_TRUE(m.getSons().empty()) << "no effect player may be started";
    EXPECT_EQ(m.getBGM().getStatus(), sf::Music::Status::Stopped);
}

TEST_F(SansAppareilAudioTest, TheSoundCacheStillWorks)
{
    RessourceManager& m = *m_manager;
    sf::SoundBuffer* buffer = m.chargerSoundBuffer(SON);
    ASSERT_NE(buffer, nullptr);
    EXPECT_GT(buffer->getSampleCount(), 0u);
    EXPECT_EQ(m.getSoudBuffer(SON), buffer);
    ASSERT_NE(m.getSoudBuffer("data\\sounds\\absent.wav"), nullptr);
}

TEST(AppareilAudio, TheQuestionReadsTheAudioLibrarysState)
{
    // No audio object lives yet: the library has no device open.
    EXPECT_FALSE(Plateforme::appareilAudioOuvert());

    // The tests play on the silent device that their environment asks for
    // (ZORLANE_AUDIO=null), so a manager finds it and says nothing.
    ::testing::internal::CaptureStderr();
    RessourceManager manager;
    const std::string sortie = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Plateforme::appareilAudioOuvert());
    EXPECT_TRUE(manager.sonDisponible());
    for (const std::string& ligne : lignesDuJeu(sortie))
        EXPECT_FALSE(contient(ligne, "audio")) << ligne;
}

TEST(DossierDonneesAbsent, NamesTheFolderItLookedFor)
{
    struct Cas
    {
        const char* quoi;
        void (*preparer)();
        bool signale;
    };
    const Cas cas[] = {
        {"no data at all", [] {}, true},
        {"data is a file", [] { std::ofstream("data") << "not a folder"; }, true},
        {"empty data folder", [] { std::filesystem::create_directory("data"); }, false},
        {"data with its files", [] { DossierDonnees::son(SON, 0.1f); }, false},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.quoi);
        DossierDonnees dossier;
        c.preparer();
        const std::string attendu = (std::filesystem::current_path() / "data").string();

        ::testing::internal::CaptureStderr();
        {
            RessourceManager manager;
            // The game runs on with empty resources.
            EXPECT_EQ(manager.getImage("data\\graphics\\window\\menu.png")->getSize(),
                      sf::Vector2u(0, 0));
        }
        std::vector<std::string> lignes;
        for (const std::string& ligne : lignesDuJeu(::testing::internal::GetCapturedStderr()))
            if (contient(ligne, "asset folder"))
                lignes.push_back(ligne);

        if (!c.signale)
        {
            EXPECT_TRUE(lignes.empty()) << lignes.front();
            continue;
        }
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_TRUE(contient(lignes[0], " " + attendu + ":")) << lignes[0];
    }
}

#ifdef _WIN32
// Started from anywhere (the Start menu, a shortcut, a command prompt), the
// game reads its data beside its executable: here, the folder that holds
// this test's own program.
TEST(Preparer, TheWorkingDirectoryBecomesTheExecutablesFolder)
{
    const char* const PROGRAMME = "test_environnement.exe";
    DossierDonnees ailleurs;
    ASSERT_FALSE(std::filesystem::exists(PROGRAMME));
    Plateforme::preparer();
    EXPECT_TRUE(std::filesystem::exists(PROGRAMME)) << std::filesystem::current_path();
}

// The system's own answer to whether a sound device may be back, asked on
// threads whose COM stands as it may in a game: not started, a
// single-threaded apartment of someone else's, or the multithreaded one that
// the audio library joins. Asked again and again (once a second while the
// game has no sound), it gives the same answer in each and leaves the
// thread's COM as it found it.
TEST(AppareilAudio, TheSystemsAnswerLeavesTheThreadsComAsItWas)
{
    // The silent device, which the tests' environment asks for, is answered
    // for without asking the system: the player's own sound is asked for here.
    const char* const VARIABLE = Plateforme::VARIABLE_AUDIO;
    const char* avant = std::getenv(VARIABLE);
    const std::optional<std::string> muet =
        avant ? std::optional<std::string>(avant) : std::nullopt;
    ASSERT_EQ(_putenv_s(VARIABLE, ""), 0);
    Plateforme::preparerSon();

    struct Cas
    {
        const char* quoi;
        std::optional<DWORD> com; // the apartment the thread is in, if any
        HRESULT ensuite;          // what joining a single-threaded one answers afterwards
    };
    std::optional<bool> premiere;
    const Cas cas[] = {
        {"no COM", std::nullopt, S_OK},
        {"a single-threaded apartment", COINIT_APARTMENTTHREADED, S_FALSE},
        {"the multithreaded apartment", COINIT_MULTITHREADED, RPC_E_CHANGED_MODE},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.quoi);
        HRESULT debut = S_OK;
        HRESULT ensuite = E_FAIL;
        bool reponses[3] = {};
        std::thread fil(
            [&]
            {
                if (c.com)
                    debut = CoInitializeEx(nullptr, *c.com);
                for (bool& reponse : reponses)
                    reponse = Plateforme::appareilAudioPeutRevenir();
                ensuite = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
                if (SUCCEEDED(ensuite))
                    CoUninitialize();
                if (c.com && SUCCEEDED(debut))
                    CoUninitialize();
            });
        fil.join();
        EXPECT_EQ(debut, S_OK);
        EXPECT_EQ(ensuite, c.ensuite);
        if (!premiere)
            premiere = reponses[0];
        for (bool reponse : reponses)
            EXPECT_EQ(reponse, *premiere);
    }

    ASSERT_EQ(_putenv_s(VARIABLE, muet ? muet->c_str() : ""), 0);
    Plateforme::preparerSon();
}

// Windows always has a screen; with OpenGL on it the game starts without a
// word (and without a message box, which would wait for the player).
TEST(Ecran, ADisplayWithOpenGLIsTakenSilently)
{
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Plateforme::ecranDisponible());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}
#else
// Sets the variable nom to valeur, or unsets it for nullptr.
void poserVariable(const char* nom, const char* valeur)
{
    if (valeur != nullptr)
        setenv(nom, valeur, 1);
    else
        unsetenv(nom);
}

// Restores DISPLAY as the test found it.
class VariableDisplay
{
  public:
    VariableDisplay()
    {
        const char* v = std::getenv("DISPLAY");
        if (v != nullptr)
            m_avant = v;
    }
    ~VariableDisplay()
    {
        poserVariable("DISPLAY", m_avant ? m_avant->c_str() : nullptr);
    }
    VariableDisplay(const VariableDisplay&) = delete;
    VariableDisplay& operator=(const VariableDisplay&) = delete;
    const std::optional<std::string>& avant() const
    {
        return m_avant;
    }

  private:
    std::optional<std::string> m_avant;
};

TEST(Ecran, WithoutADisplaySaysWhatIsMissingAndHowToGetIt)
{
    VariableDisplay display;
    ASSERT_TRUE(display.avant()) << "these tests run on an X display";

    struct Cas
    {
        const char* quoi;
        const char* valeur; // nullptr: unset
        bool disponible;
        const char* dit;
    };
    const Cas cas[] = {
        {"unset", nullptr, false, "DISPLAY is not set"},
        {"empty", "", false, "DISPLAY is not set"},
        {"named but not there", ":4242", false, "cannot reach DISPLAY=:4242"},
        {"the tests' display", display.avant()->c_str(), true, nullptr},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.quoi);
        poserVariable("DISPLAY", c.valeur);

        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Plateforme::ecranDisponible(), c.disponible);
        const std::string sortie = ::testing::internal::GetCapturedStderr();

        if (c.disponible)
        {
            EXPECT_EQ(sortie, "");
            continue;
        }
        const std::vector<std::string> lignes = lignesDuJeu(sortie);
        ASSERT_EQ(lignes.size(), 1u) << sortie;
        EXPECT_TRUE(contient(lignes[0], "no X display")) << lignes[0];
        EXPECT_TRUE(contient(lignes[0], c.dit)) << lignes[0];
        EXPECT_TRUE(contient(lignes[0], "xvfb-run")) << lignes[0];
    }
}
#endif
} // namespace

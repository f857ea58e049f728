#include "dossier_donnees.hpp"
#include "horloge.hpp"
#include "ressourcemanager.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace
{
const char* const IMAGE = "data\\graphics\\window\\bouton.png";
const char* const SON = "data\\sounds\\croc.wav";
const char* const MUSIQUE = "data\\sounds\\bgm.ogg";
// Longer than the audio device mixes at a time (10 ms by miniaudio's
// default), shorter than any wait the tests measure.
const sf::Time PERIODE_AUDIO = sf::milliseconds(30);

// The audio device plays in real time: wait for a player or the music to
// reach a state, without a fixed sleep.
template <typename Condition> bool attendre(Condition condition)
{
    for (int i = 0; i < 200 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

class RessourceManagerTest : public ::testing::Test
{
  protected:
    RessourceManagerTest()
    {
        DossierDonnees::image(IMAGE, 20, 10);
        // The effect is far shorter than the music file, so a test can start both and count on the
        // effect ending first.
        DossierDonnees::son(SON, 0.05f);
        DossierDonnees::son(MUSIQUE, 3.f, 220.f);
    }

    DossierDonnees m_dossier;
    RessourceManager m_manager;
};

// The pointer is the shared object itself, so two callers with the same path see the same texture,
// and a file changed on disk is not picked up.
TEST_F(RessourceManagerTest, PictureIsReadOnceAndSharedByPath)
{
    sf::Texture* premiere = m_manager.getImage(IMAGE);
    ASSERT_NE(premiere, nullptr);
    EXPECT_EQ(premiere->getSize(), sf::Vector2u(20, 10));
    EXPECT_FALSE(premiere->isSmooth());

    // Replacing the file shows whether the second request goes back to disk.
    DossierDonnees::image(IMAGE, 40, 40);
    EXPECT_EQ(m_manager.getImage(IMAGE), premiere);
    EXPECT_EQ(premiere->getSize(), sf::Vector2u(20, 10));
}

TEST_F(RessourceManagerTest, KeysAreTheExactStringsCallersPass)
{
    sf::Texture* reference = m_manager.getImage(IMAGE);
    // Forward slashes open the same file under another key.
    sf::Texture* autreSeparateur = m_manager.getImage("data/graphics/window/bouton.png");
    // Whether an upper-case name opens the file depends on the file system, so only the pointer is
    // compared: a separate entry is made either way.
    sf::Texture* autreCasse = m_manager.getImage("data\\graphics\\window\\BOUTON.png");

    EXPECT_NE(autreSeparateur, reference);
    EXPECT_EQ(autreSeparateur->getSize(), sf::Vector2u(20, 10));
    EXPECT_NE(autreCasse, reference);
    EXPECT_NE(autreCasse, autreSeparateur);
}

// A failed load still gives a valid pointer to an empty resource, and that failure is cached. A
// file that appears later is ignored by this manager.
TEST_F(RessourceManagerTest, MissingFilesGiveOneEmptyResourceThatIsNotRetried)
{
    const char* const absente = "data\\graphics\\absente.png";
    sf::Texture* image = m_manager.getImage(absente);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSize(), sf::Vector2u(0, 0));

    DossierDonnees::image(absente, 5, 5);
    EXPECT_EQ(m_manager.getImage(absente), image);
    EXPECT_EQ(image->getSize(), sf::Vector2u(0, 0));

    sf::SoundBuffer* buffer = m_manager.getSoudBuffer("data\\sounds\\absent.wav");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getSampleCount(), 0u);
    // Playing an empty buffer also answers true, so the result does not tell whether anything was
    // heard.
    EXPECT_TRUE(m_manager.joueSon("data\\sounds\\absent.wav"));
}

TEST_F(RessourceManagerTest, BothSoundLookupsShareOneCache)
{
    sf::SoundBuffer* parGet = m_manager.getSoudBuffer(SON);
    // Both orders are tried, one path per order, so that neither function can keep entries the
    // other does not see.
    EXPECT_EQ(m_manager.chargerSoundBuffer(SON), parGet);
    EXPECT_GT(parGet->getSampleCount(), 0u);

    sf::SoundBuffer* parCharger = m_manager.chargerSoundBuffer(MUSIQUE);
    EXPECT_EQ(m_manager.getSoudBuffer(MUSIQUE), parCharger);

    // Pictures and sounds are separate caches, even for one path.
    EXPECT_NE(static_cast<void*>(m_manager.getImage(SON)), static_cast<void*>(parGet));
}

TEST_F(RessourceManagerTest, EffectPoolGrowsOnlyWhenEveryPlayerIsBusy)
{
    const auto& sons = m_manager.getSons();
    m_manager.joueSon(SON);
    ASSERT_EQ(sons.size(), 1u);
    EXPECT_EQ(sons[0]->getStatus(), sf::Sound::Status::Playing);

    m_manager.joueSon(MUSIQUE);
    ASSERT_EQ(sons.size(), 2u);
    EXPECT_EQ(sons[1]->getStatus(), sf::Sound::Status::Playing);
    EXPECT_EQ(&sons[1]->getBuffer(), m_manager.getSoudBuffer(MUSIQUE));

    // The short effect ends first; its player is the one taken next.
    ASSERT_TRUE(attendre([&] { return sons[0]->getStatus() == sf::Sound::Status::Stopped; }));
    m_manager.joueSon(MUSIQUE);
    EXPECT_EQ(sons.size(), 2u);
    EXPECT_EQ(&sons[0]->getBuffer(), m_manager.getSoudBuffer(MUSIQUE));
    EXPECT_EQ(sons[0]->getStatus(), sf::Sound::Status::Playing);
    EXPECT_EQ(sons[0]->getVolume(), 100.f);
}

TEST_F(RessourceManagerTest, MusicLoopsQuietlyAndRestartsFromItsBeginning)
{
    const sf::Music& musique = m_manager.getBGM();
    EXPECT_EQ(musique.getStatus(), sf::Music::Status::Stopped);

    m_manager.changerBGM(MUSIQUE);
    EXPECT_EQ(m_manager.getCheminBGM(), MUSIQUE);
    EXPECT_EQ(musique.getStatus(), sf::Music::Status::Playing);
    EXPECT_EQ(musique.getVolume(), 25.f);
    EXPECT_TRUE(musique.isLooping());

    ASSERT_TRUE(attendre([&] { return musique.getPlayingOffset() > sf::milliseconds(300); }));
    m_manager.changerBGM(MUSIQUE);
    EXPECT_LT(musique.getPlayingOffset(), sf::milliseconds(300));
    EXPECT_EQ(musique.getStatus(), sf::Music::Status::Playing);
}

TEST_F(RessourceManagerTest, PausedMusicResumesWhereItStopped)
{
    const sf::Music& musique = m_manager.getBGM();
    m_manager.changerBGM(MUSIQUE);
    ASSERT_TRUE(attendre([&] { return musique.getPlayingOffset() > sf::milliseconds(300); }));

    m_manager.pauseBGM();
    const sf::Time position = musique.getPlayingOffset();
    EXPECT_EQ(musique.getStatus(), sf::Music::Status::Paused);
    // The audio thread may be mixing a period as the pause comes, and that
    // one still moves the place on; music that plays on moves it 200 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GE(musique.getPlayingOffset(), position);
    EXPECT_LT(musique.getPlayingOffset(), position + PERIODE_AUDIO);

    m_manager.reprendreBGM();
    EXPECT_EQ(musique.getStatus(), sf::Music::Status::Playing);
    EXPECT_GE(musique.getPlayingOffset(), position);
    EXPECT_LT(musique.getPlayingOffset(), position + sf::milliseconds(150));
}

TEST_F(RessourceManagerTest, UnreadableMusicLeavesSilence)
{
    m_manager.changerBGM(MUSIQUE);
    m_manager.changerBGM("data\\sounds\\absente.ogg");
    EXPECT_EQ(m_manager.getBGM().getStatus(), sf::Music::Status::Stopped);

    // Resuming must not bring back the previous track.
    m_manager.reprendreBGM();
    EXPECT_EQ(m_manager.getBGM().getStatus(), sf::Music::Status::Stopped);
}

TEST(RessourceManagerFin, DestroyingWhileSoundsPlayStopsThem)
{
    DossierDonnees dossier;
    DossierDonnees::son(SON, 2.f);
    DossierDonnees::son(MUSIQUE, 2.f);
    {
        RessourceManager manager;
        manager.joueSon(SON);
        manager.joueSon(SON);
        manager.changerBGM(MUSIQUE);
        ASSERT_EQ(manager.getSons().size(), 2u);
    }
    SUCCEED();
}
// The lost-device cases replace the questions about the sound device and
// drive the clock by hand. Both are global: the sanitizer build runs every
// suite in one program, so they come back after each case, even one that an
// ASSERT cut short.
class AppareilPerdu : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        RessourceManager::setConnexionSon({});
        RessourceManager::setDetectionSon({});
        RessourceManager::setRetourSon({});
        Horloge::utiliserTempsReel();
    }

    // Frames at 60 a second over that many seconds of the hand-driven clock,
    // the manager looking at its device in each, as the game's loop does.
    static void jouer(RessourceManager& m, double secondes)
    {
        const long trames = std::lround(secondes * 60);
        for (long i = 0; i < trames; ++i)
        {
            Horloge::avancer(1.0 / 60);
            m.surveillerAppareil();
        }
    }
};

TEST_F(AppareilPerdu, SilencesEverythingAndSaysSoOnceAskingAFewTimesASecond)
{
    DossierDonnees dossier;
    DossierDonnees::son(SON, 3.f);
    DossierDonnees::son(MUSIQUE, 3.f, 220.f);
    Horloge::utiliserTempsManuel();
    int questions = 0;
    bool connecte = true;
    RessourceManager::setConnexionSon(
        [&]
        {
            ++questions;
            return connecte;
        });
    // No device comes back here.
    RessourceManager::setRetourSon([] { return false; });
    {
        RessourceManager m;
        m.changerBGM(MUSIQUE);
        m.joueSon(SON);
        jouer(m, 1.0);
        EXPECT_GE(questions, 3);
        EXPECT_LE(questions, 4);
        EXPECT_TRUE(m.sonDisponible());
        EXPECT_EQ(m.getBGM().getStatus(), sf::Music::Status::Playing);

        connecte = false;
        ::testing::internal::CaptureStderr();
        jouer(m, 1.0);
        const std::string sortie = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(sortie.find("zorlane: the audio device was lost"), 0u) << sortie;
        EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\n'), 1) << sortie;
        EXPECT_FALSE(m.sonDisponible());
        EXPECT_EQ(m.getBGM().getStatus(), sf::Music::Status::Stopped);
        ASSERT_EQ(m.getSons().size(), 1u);
        EXPECT_EQ(m.getSons()[0]->getStatus(), sf::Sound::Status::Stopped);

        // Until a device may be there, nothing plays again, and the lost
        // device is not looked at any more.
        const int questionsALaPerte = questions;
        m.reprendreBGM();
        m.changerBGM(MUSIQUE);
        EXPECT_TRUE(m.joueSon(SON));
        jouer(m, 3.0);
        EXPECT_EQ(m.getBGM().getStatus(), sf::Music::Status::Stopped);
        EXPECT_EQ(m.getSons()[0]->getStatus(), sf::Sound::Status::Stopped);
        EXPECT_EQ(questions, questionsALaPerte);
    }
}

// The device comes back. The three questions are answered by a sound system
// of the test's (the device opening again is the real one: the tests' silent
// device), which counts how often the manager asks.
class AppareilRevenu : public AppareilPerdu
{
  protected:
    AppareilRevenu()
    {
        DossierDonnees::son(SON, 3.f);
        DossierDonnees::son(MUSIQUE, 3.f, 220.f);
        DossierDonnees::son(AUTRE_MUSIQUE, 3.f, 330.f);
        Horloge::utiliserTempsManuel();
        RessourceManager::setConnexionSon([this] { return m_connecte; });
        RessourceManager::setRetourSon(
            [this]
            {
                ++m_questionsRetour;
                return m_peutRevenir;
            });
        RessourceManager::setDetectionSon(
            [this]
            {
                ++m_ouvertures;
                return m_ouvre;
            });
    }

    // Frames as jouer does, until the condition holds, for at most that many
    // seconds; the seconds they took.
    template <typename Condition>
    static double jouerJusqua(RessourceManager& m, Condition condition, double auPlus)
    {
        long trames = 0;
        for (; trames < std::lround(auPlus * 60) && !condition(); ++trames)
        {
            Horloge::avancer(1.0 / 60);
            m.surveillerAppareil();
        }
        return static_cast<double>(trames) / 60;
    }

    // The device stops taking samples; the manager finds out at its next look.
    void perdre(RessourceManager& m)
    {
        m_connecte = false;
        m_peutRevenir = false;
        const double duree = jouerJusqua(
            m, [&] { return !m.sonDisponible(); }, 1.0);
        ASSERT_FALSE(m.sonDisponible());
        EXPECT_LE(duree, RessourceManager::PERIODE_APPAREIL + 1.5 / 60);
    }

    // The system has a device again; the manager takes it within its wait
    // (auPlus: the wait in force, a second unless a try failed).
    void revenir(RessourceManager& m, double auPlus = RessourceManager::PERIODE_RETOUR)
    {
        m_connecte = true;
        m_peutRevenir = true;
        m_ouvre = true;
        const double duree = jouerJusqua(
            m, [&] { return m.sonDisponible(); }, auPlus + 1);
        ASSERT_TRUE(m.sonDisponible());
        EXPECT_LE(duree, auPlus + 1.5 / 60);
    }

    // The music plays from its beginning: the tests' device plays in real
    // time, and the music had played longer than this before the loss.
    static void depuisLeDebut(const sf::Music& musique)
    {
        EXPECT_EQ(musique.getStatus(), sf::Music::Status::Playing);
        EXPECT_LT(musique.getPlayingOffset(), sf::milliseconds(250));
    }

    // Waits, in real time, for the music to be well into its track.
    void bienEngagee(const sf::Music& musique)
    {
        ASSERT_TRUE(attendre([&] { return musique.getPlayingOffset() > DEJA_JOUE; }));
    }

    static std::vector<std::string> lignes(const std::string& sortie)
    {
        std::vector<std::string> resultat;
        std::istringstream flux(sortie);
        for (std::string ligne; std::getline(flux, ligne);)
            resultat.push_back(ligne);
        return resultat;
    }

    static int enJeu(const RessourceManager& m)
    {
        return static_cast<int>(std::count_if(
            m.getSons().begin(), m.getSons().end(),
            [](const auto& son) { return son->getStatus() == sf::Sound::Status::Playing; }));
    }

    static constexpr const char* AUTRE_MUSIQUE = "data\\sounds\\bgmcortex.ogg";
    static constexpr sf::Time DEJA_JOUE = sf::milliseconds(400);
    static constexpr const char* PERDU = "zorlane: the audio device was lost";
    static constexpr const char* REVENU = "zorlane: the audio device is back";

    DossierDonnees m_dossier;
    bool m_connecte = true;
    bool m_peutRevenir = false;
    bool m_ouvre = true;
    int m_questionsRetour = 0;
    int m_ouvertures = 0;
};

TEST_F(AppareilRevenu, EachReturnSaysSoOnceRestartsTheMusicAndDropsTheMissedEffects)
{
    RessourceManager m;
    const sf::Music& musique = m.getBGM();
    m.changerBGM(MUSIQUE);
    for (int fois = 1; fois <= 2; ++fois)
    {
        SCOPED_TRACE("loss " + std::to_string(fois));
        // An effect still playing when the device goes.
        ASSERT_TRUE(m.joueSon(SON));
        bienEngagee(musique);
        const std::size_t lecteurs = m.getSons().size();

        ::testing::internal::CaptureStderr();
        perdre(m);
        // A pickup's bite in the silence.
        EXPECT_TRUE(m.joueSon(SON));
        // While the system has nothing, it is asked once a second and the
        // device is not tried.
        const int questions = m_questionsRetour;
        const int ouvertures = m_ouvertures;
        jouer(m, 3.0);
        EXPECT_FALSE(m.sonDisponible());
        EXPECT_GE(m_questionsRetour - questions, 2);
        EXPECT_LE(m_questionsRetour - questions, 3);
        EXPECT_EQ(m_ouvertures, ouvertures);
        revenir(m);
        // More looks on the device that came back change nothing.
        jouer(m, 2.0);
        const std::string sortie = ::testing::internal::GetCapturedStderr();

        const std::vector<std::string> dites = lignes(sortie);
        ASSERT_EQ(dites.size(), 2u) << sortie;
        EXPECT_EQ(dites[0].find(PERDU), 0u) << sortie;
        EXPECT_EQ(dites[1].find(REVENU), 0u) << sortie;
        EXPECT_TRUE(m.sonDisponible());
        depuisLeDebut(musique);
        // The effect cut by the loss stays cut, and the one that fell in the
        // silence never plays: the players of before went with the device,
        // and none was made for it.
        EXPECT_GE(lecteurs, 1u);
        EXPECT_TRUE(m.getSons().empty());
        // The next bite is heard.
        EXPECT_TRUE(m.joueSon(SON));
        EXPECT_EQ(enJeu(m), 1);
    }
}

// What the game wants at the return is what it asked for last, whatever it
// asked for in the silence: the music of the mode in force, none in the pause
// menu, until play resumes; and always from its beginning.
TEST_F(AppareilRevenu, TheMusicThatComesBackIsTheOneThePlayWantsNow)
{
    struct Cas
    {
        const char* quoi;
        void (*avant)(RessourceManager&);
        void (*pendant)(RessourceManager&);
        const char* musique;
        bool joue;
    };
    const Cas cas[] = {
        {"the pause menu opens in the silence", [](RessourceManager&) {},
         [](RessourceManager& m) { m.pauseBGM(); }, MUSIQUE, false},
        {"the game was in its pause menu", [](RessourceManager& m) { m.pauseBGM(); },
         [](RessourceManager&) {}, MUSIQUE, false},
        {"play resumes in the silence", [](RessourceManager& m) { m.pauseBGM(); },
         [](RessourceManager& m) { m.reprendreBGM(); }, MUSIQUE, true},
        {"a pickup switches the mode in the silence", [](RessourceManager&) {},
         [](RessourceManager& m) { m.changerBGM(AUTRE_MUSIQUE); }, AUTRE_MUSIQUE, true},
        {"the game ends and another starts in the silence", [](RessourceManager&) {},
         [](RessourceManager& m)
         {
             m.pauseBGM();
             m.changerBGM(MUSIQUE);
         },
         MUSIQUE, true},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.quoi);
        ::testing::internal::CaptureStderr();
        {
            RessourceManager m;
            const sf::Music& musique = m.getBGM();
            m.changerBGM(MUSIQUE);
            bienEngagee(musique);
            c.avant(m);
            perdre(m);
            c.pendant(m);
            revenir(m);
            EXPECT_EQ(m.getCheminBGM(), c.musique);
            if (c.joue)
                depuisLeDebut(musique);
            else
                EXPECT_NE(musique.getStatus(), sf::Music::Status::Playing);
            // Out of the pause menu, the music starts over rather than
            // resuming where the lost device left it.
            m.reprendreBGM();
            depuisLeDebut(musique);
        }
        ::testing::internal::GetCapturedStderr();
    }
}

TEST_F(AppareilRevenu, ADeviceThatComesAfterTheStartIsTaken)
{
    m_ouvre = false;
    ::testing::internal::CaptureStderr();
    RessourceManager m;
    EXPECT_FALSE(m.sonDisponible());
    // Play starts in silence, a pickup bites.
    m.changerBGM(MUSIQUE);
    EXPECT_TRUE(m.joueSon(SON));
    jouer(m, 3.0);
    EXPECT_GE(m_questionsRetour, 2);
    EXPECT_LE(m_questionsRetour, 3);
    EXPECT_EQ(m_ouvertures, 1) << "only the start's look at the device";
    revenir(m);
    const std::vector<std::string> dites = lignes(::testing::internal::GetCapturedStderr());

    ASSERT_EQ(dites.size(), 2u);
    EXPECT_NE(dites[0].find("zorlane: no audio device"), std::string::npos) << dites[0];
    EXPECT_EQ(dites[1].find(REVENU), 0u) << dites[1];
    depuisLeDebut(m.getBGM());
    EXPECT_TRUE(m.getSons().empty());
    EXPECT_TRUE(m.joueSon(SON));
    EXPECT_EQ(enJeu(m), 1);

    // The device that came is watched like one found at the start.
    ::testing::internal::CaptureStderr();
    perdre(m);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find(PERDU), 0u);
    EXPECT_EQ(m.getBGM().getStatus(), sf::Music::Status::Stopped);
}

// A system that says a device may be there, but none opens (a sound server
// that answers without a device to give): tried again only after a while,
// and nothing said until one opens.
TEST_F(AppareilRevenu, ADeviceThatDoesNotOpenIsTriedAgainOnlyAfterAWhile)
{
    RessourceManager m;
    m.changerBGM(MUSIQUE);
    ::testing::internal::CaptureStderr();
    perdre(m);
    m_peutRevenir = true;
    m_ouvre = false;
    const int ouvertures = m_ouvertures;
    EXPECT_LE(jouerJusqua(
                  m, [&] { return m_ouvertures > ouvertures; }, 3.0),
              RessourceManager::PERIODE_RETOUR + 1.5 / 60);
    const int questions = m_questionsRetour;
    jouer(m, RessourceManager::ATTENTE_APRES_ECHEC - 0.1);
    EXPECT_EQ(m_questionsRetour, questions);
    EXPECT_EQ(m_ouvertures, ouvertures + 1);
    jouer(m, 0.2);
    EXPECT_EQ(m_ouvertures, ouvertures + 2);
    EXPECT_FALSE(m.sonDisponible());
    EXPECT_EQ(m.getBGM().getStatus(), sf::Music::Status::Stopped);

    revenir(m, RessourceManager::ATTENTE_APRES_ECHEC);
    const std::vector<std::string> dites = lignes(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(dites.size(), 2u);
    EXPECT_EQ(dites[0].find(PERDU), 0u) << dites[0];
    EXPECT_EQ(dites[1].find(REVENU), 0u) << dites[1];
    depuisLeDebut(m.getBGM());
    // The next loss is looked after once a second again.
    ::testing::internal::CaptureStderr();
    perdre(m);
    revenir(m);
    ::testing::internal::GetCapturedStderr();
}

// On a device that takes what the game plays (the tests' silent one), the
// manager's own look at its pulse never finds it gone, however many looks in
// a row it takes.
TEST_F(AppareilPerdu, TheManagersOwnLookKeepsAWorkingDevice)
{
    Horloge::utiliserTempsManuel();
    bool auDebut = false;
    bool aLaFin = false;
    ::testing::internal::CaptureStderr();
    {
        RessourceManager manager;
        auDebut = manager.sonDisponible();
        for (int regard = 0; regard < 3 * RessourceManager::POULS_IMMOBILE; ++regard)
        {
            // The device plays in real time: a little of it between two looks.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            Horloge::avancer(1.01 * RessourceManager::PERIODE_APPAREIL);
            manager.surveillerAppareil();
        }
        aLaFin = manager.sonDisponible();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(auDebut);
    EXPECT_TRUE(aLaFin);
}
} // namespace

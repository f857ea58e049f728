#include "dossier_donnees.hpp"
#include "horloge.hpp"
#include "ressourcemanager.hpp"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
const char* const IMAGE = "data\\graphics\\window\\bouton.png";
const char* const SON = "data\\sounds\\croc.wav";
const char* const MUSIQUE = "data\\sounds\\bgm.ogg";

class RessourceManagerTest : public ::testing::Test
{
  protected:
    RessourceManagerTest()
    {
        DossierDonnees::image(IMAGE, 20, 10);
        DossierDonnees::son(SON, 0.05f);
        DossierDonnees::son(MUSIQUE, 3.f, 220.f);
    }

    // The audio device plays in real time: wait for a player or the music to
    // reach a state, without a fixed sleep.
    template <typename Condition> static bool attendre(Condition condition)
    {
        for (int i = 0; i < 200 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return condition();
    }

    DossierDonnees m_dossier;
    RessourceManager m_manager;
};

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
    sf::Texture* autreCasse = m_manager.getImage("data\\graphics\\window\\BOUTON.png");

    EXPECT_NE(autreSeparateur, reference);
    EXPECT_EQ(autreSeparateur->getSize(), sf::Vector2u(20, 10));
    EXPECT_NE(autreCasse, reference);
    EXPECT_NE(autreCasse, autreSeparateur);
}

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
    EXPECT_TRUE(m_manager.joueSon("data\\sounds\\absent.wav"));
}

TEST_F(RessourceManagerTest, BothSoundLookupsShareOneCache)
{
    sf::SoundBuffer* parGet = m_manager.getSoudBuffer(SON);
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
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(musique.getPlayingOffset(), position);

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
        Horloge::utiliserTempsReel();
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
    {
        RessourceManager m;
        m.changerBGM(MUSIQUE);
        m.joueSon(SON);
        // A second of frames at 60 per second.
        const auto uneSeconde = [&m]
        {
            for (int i = 0; i < 60; ++i)
            {
                Horloge::avancer(1.0 / 60);
                m.surveillerAppareil();
            }
        };
        uneSeconde();
        EXPECT_GE(questions, 3);
        EXPECT_LE(questions, 4);
        EXPECT_TRUE(m.sonDisponible());
        EXPECT_EQ(m.getBGM().getStatus(), sf::Music::Status::Playing);

        connecte = false;
        ::testing::internal::CaptureStderr();
        uneSeconde();
        const std::string sortie = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(sortie.find("zorlane: the audio device was lost"), 0u) << sortie;
        EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\n'), 1) << sortie;
        EXPECT_FALSE(m.sonDisponible());
        EXPECT_EQ(m.getBGM().getStatus(), sf::Music::Status::Stopped);
        ASSERT_EQ(m.getSons().size(), 1u);
        EXPECT_EQ(m.getSons()[0]->getStatus(), sf::Sound::Status::Stopped);

        // Nothing plays again, and the question is not asked any more.
        const int questionsALaPerte = questions;
        m.reprendreBGM();
        m.changerBGM(MUSIQUE);
        EXPECT_TRUE(m.joueSon(SON));
        uneSeconde();
        EXPECT_EQ(m.getBGM().getStatus(), sf::Music::Status::Stopped);
        EXPECT_EQ(m.getSons()[0]->getStatus(), sf::Sound::Status::Stopped);
        EXPECT_EQ(questions, questionsALaPerte);
    }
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

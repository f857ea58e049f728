#include "ressourcemanager.hpp"

#include "fonctions.hpp"
#include "horloge.hpp"

#include "filtreerreurs.hpp"
#include "plateforme.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace
{
// Linear lookup by exact path: the game has a few dozen assets.
template <typename T>
T* chercherOuCharger(std::vector<std::string>& chemins, std::vector<T*>& ressources,
                     const std::string& destination)
{
    const auto trouve = std::find(chemins.begin(), chemins.end(), destination);
    if (trouve != chemins.end())
        return ressources[static_cast<std::size_t>(trouve - chemins.begin())];

    // A file that cannot be read still gets its entry: an empty resource that
    // is never tried again.
    T* ressource = new T;
    Fonctions::chargerFichier(*ressource, destination);
    chemins.push_back(destination);
    ressources.push_back(ressource);
    return ressource;
}

RessourceManager::DetectionSon& detectionCourante()
{
    static RessourceManager::DetectionSon detection = Plateforme::appareilAudioOuvert;
    return detection;
}

// Empty: the manager looks at its pulse.
RessourceManager::DetectionSon& connexionCourante()
{
    static RessourceManager::DetectionSon connexion;
    return connexion;
}

RessourceManager::DetectionSon& retourCourant()
{
    static RessourceManager::DetectionSon retour = Plateforme::appareilAudioPeutRevenir;
    return retour;
}

// The pulse's silence: a mono loop at a low rate, long enough that two looks
// a quarter of a second apart never find it at the same place while it plays.
constexpr unsigned int CADENCE_SILENCE = 8000;
constexpr std::size_t ECHANTILLONS_SILENCE = CADENCE_SILENCE * 3 / 2 + 7;

// A game started from another folder finds none of its pictures and shows
// black windows with buttons that cannot be hit: name the folder it looked for.
void signalerDossierDonnees()
{
    std::error_code erreur;
    if (std::filesystem::is_directory(Fonctions::DOSSIER_DONNEES, erreur))
        return;
    std::filesystem::path dossier = std::filesystem::absolute(Fonctions::DOSSIER_DONNEES, erreur);
    if (erreur)
        dossier = Fonctions::DOSSIER_DONNEES;
    std::cerr << "zorlane: no asset folder " << dossier.string()
              << ": pictures, sounds and font are missing; start the game from the folder that "
                 "holds data/\n";
}

// Escape, a mouse-button release or a close request end a fade early.
bool coupeLeDegrade(sf::RenderWindow& App, const sf::Event& Event)
{
    if (Event.is<sf::Event::Closed>())
    {
        App.close();
        return true;
    }
    if (const auto* touche = Event.getIf<sf::Event::KeyPressed>())
        return touche->code == sf::Keyboard::Key::Escape;
    return Event.is<sf::Event::MouseButtonReleased>();
}
} // namespace

RessourceManager::RessourceManager()
{
    signalerDossierDonnees();
    // Without a device every call the audio library makes fails, and it says
    // so: the game's one line stands for all of them.
    FiltreErreurs::Retenue retenue;
    m_BGM.emplace();
    const std::vector<std::int16_t> silence(ECHANTILLONS_SILENCE, 0);
    if (!m_silence.loadFromSamples(silence.data(), silence.size(), 1, CADENCE_SILENCE,
                                   {sf::SoundChannel::Mono}))
        m_silence = sf::SoundBuffer();
    // The library tells how it found its device, or why it found none: on
    // some systems it complains of formats it tried and did not take even
    // when the device opens and plays.
    retenue.taire();
    if (detectionCourante()())
    {
        demarrerSon();
        return;
    }
    std::cerr << "zorlane: no audio device could be opened (no sound card, or no sound server "
                 "running); the game plays without sound\n";
}

RessourceManager::~RessourceManager()
{
    FiltreErreurs::Retenue retenue;
    if (!m_sonDisponible)
        retenue.taire();
    // The players before the buffers they play.
    m_pouls.reset();
    m_Sound.clear();
    m_BGM.reset();
    for (sf::Texture* image : m_Image)
        delete image;
    for (sf::SoundBuffer* buffer : m_SoundBuffer)
        delete buffer;
}

sf::Texture* RessourceManager::getImage(std::string destination)
{
    // Pictures are drawn pixel for pixel: a new texture is not smoothed.
    return chercherOuCharger(m_Path_Image, m_Image, destination);
}

sf::SoundBuffer* RessourceManager::chargerSoundBuffer(std::string destination)
{
    FiltreErreurs::Retenue retenue;
    if (!m_sonDisponible)
        retenue.taire();
    return chercherOuCharger(m_Path_SoundBuffer, m_SoundBuffer, destination);
}

sf::SoundBuffer* RessourceManager::getSoudBuffer(std::string destination)
{
    return chargerSoundBuffer(std::move(destination));
}

int RessourceManager::opaciteDegrade(float t, float tempsTransition, float tempsAffichage)
{
    const float T = tempsTransition;
    const float A = tempsAffichage;
    // Without a transition the picture simply shows for the display time.
    if (!(T > 0.f))
        return t < A ? 255 : 0;
    float alpha = 0.f;
    if (t <= T)
        alpha = t / T * 255.f;
    if (t > T)
        alpha = 255.f;
    if (t >= T + A)
        alpha = (t - T - A) / T * -255.f + 255.f;
    return static_cast<int>(std::clamp(alpha, 0.f, 255.f));
}

bool RessourceManager::afficheImageEnDegrade(sf::RenderWindow& App, std::string destination,
                                             float tempsTransition, float tempsAffichage)
{
    sf::Sprite Sp(*getImage(destination));
    Horloge Clock;
    const float duree = 2.f * tempsTransition + tempsAffichage;

    // Loading time does not count.
    Clock.restart();
    while (Clock.getElapsedTime() <= duree)
    {
        surveillerAppareil();
        // A closed window has nothing to show and no player to wait for.
        if (!App.isOpen())
            return false;

        const std::optional<sf::Event> Event = App.pollEvent();
        if (Event && coupeLeDegrade(App, *Event))
            return false;

        App.clear(sf::Color(0, 0, 0, 255));
        const int alpha = opaciteDegrade(Clock.getElapsedTime(), tempsTransition, tempsAffichage);
        Sp.setColor(sf::Color(255, 255, 255, static_cast<std::uint8_t>(alpha)));
        App.draw(Sp);
        App.display();
    }
    return true;
}

bool RessourceManager::joueSon(std::string destination)
{
    if (!m_sonDisponible)
        return true;
    const sf::SoundBuffer& buffer = *getSoudBuffer(destination);
    if (buffer.getSampleCount() == 0 || buffer.getChannelCount() == 0)
        return true;
    auto libre = std::find_if(m_Sound.begin(), m_Sound.end(),
                              [](const auto& son)
                              { return son->getStatus() == sf::Sound::Status::Stopped; });
    if (libre != m_Sound.end())
        (*libre)->setBuffer(buffer);
    else
        libre = m_Sound.insert(m_Sound.end(), std::make_unique<sf::Sound>(buffer));
    (*libre)->play();
    return true;
}

void RessourceManager::changerBGM(std::string destination)
{
    m_cheminBGM = std::move(destination);
    m_BGMVoulue = true;
    if (m_sonDisponible)
        ouvrirBGM();
}

void RessourceManager::ouvrirBGM()
{
    m_BGM->stop();
    // Tried once per change: a file that failed to open stays silent.
    m_cheminOuvert = m_cheminBGM;
    // The file is tried on its own first: a stream that held a file and then
    // fails to open another keeps the old one's format with no file behind
    // it, and stopping it again, or its end, seeks in nothing (an assertion
    // in the library's checked builds, Debian's among them).
    sf::InputSoundFile essai;
    m_BGMOuverte = Fonctions::chargerFichier(essai, m_cheminBGM) &&
                   Fonctions::chargerFichier(*m_BGM, m_cheminBGM);
    if (!m_BGMOuverte)
        return;
    m_BGM->setVolume(25.f);
    m_BGM->setLooping(true);
    m_BGM->play();
}

void RessourceManager::pauseBGM()
{
    m_BGMVoulue = false;
    if (m_sonDisponible)
        m_BGM->pause();
}

void RessourceManager::reprendreBGM()
{
    m_BGMVoulue = true;
    if (!m_sonDisponible || m_cheminBGM.empty())
        return;
    // The sound came back since the music last played: it starts again.
    if (m_cheminOuvert != m_cheminBGM)
        ouvrirBGM();
    else if (m_BGMOuverte)
        m_BGM->play();
}

bool RessourceManager::sonDisponible() const
{
    return m_sonDisponible;
}

void RessourceManager::surveillerAppareil()
{
    const float attente = m_sonDisponible ? PERIODE_APPAREIL : m_attenteRetour;
    if (!(m_ClockAppareil.getElapsedTime() > attente))
        return;
    m_ClockAppareil.restart();
    if (!m_sonDisponible)
        chercherAppareil();
    else if (!appareilConnecte())
        perdreSon();
    else if (m_poulsImmobile == 0)
        poulsBattu();
}

void RessourceManager::poulsBattu()
{
    // What the library's thread said as the device opened, before the sound
    // was first heard, tells how it opened; what it said before the last
    // look, with the sound heard since, was not about its loss.
    if (m_premierBattement)
        FiltreErreurs::taireVeille();
    else
        FiltreErreurs::laisserPasserVeille();
    m_premierBattement = false;
}

void RessourceManager::demarrerSon()
{
    m_sonDisponible = true;
    m_attenteRetour = PERIODE_RETOUR;
    // The pulse starts again from its beginning.
    m_placePouls = 0.f;
    m_poulsImmobile = 0;
    m_premierBattement = true;
    m_ClockAppareil.restart();
    FiltreErreurs::ouvrirVeille();
    if (!m_pouls && m_silence.getSampleCount() > 0)
    {
        m_pouls.emplace(m_silence);
        m_pouls->setLooping(true);
    }
    if (m_pouls)
        m_pouls->play();
    // What the game plays now, from its start; the effects that fell in the
    // silence are gone with it.
    if (m_BGMVoulue && !m_cheminBGM.empty())
        ouvrirBGM();
}

void RessourceManager::perdreSon()
{
    m_sonDisponible = false;
    // What the library's thread said of the device as it went, and what it
    // says as it is stopped, is this line's cause.
    FiltreErreurs::fermerVeille();
    FiltreErreurs::Retenue retenue;
    retenue.taire();
    m_BGM->stop();
    m_cheminOuvert.clear();
    for (const auto& son : m_Sound)
        son->stop();
    if (m_pouls)
        m_pouls->stop();
    std::cerr << "zorlane: the audio device was lost (the sound server stopped or the device "
                 "went away); the game plays on without sound until it comes back\n";
}

void RessourceManager::chercherAppareil()
{
    if (!retourCourant()())
        return;
    // Opening the device again goes through every sound system the library
    // knows, each of which says why it failed; the library also complains as
    // it lets go of the device that was lost.
    FiltreErreurs::Retenue retenue;
    retenue.taire();
    // Every player is let go before the device is tried: with the last one
    // the audio library closes its device whole, and the first one made
    // again opens a device from nothing. Asked to open one again in place,
    // while players hold it, the library closes its engine first, and where
    // the new device then fails to open (a server that takes connections
    // but gives no device, an ALSA device listed but not there) it keeps
    // the closed engine, hands it to the players, and closes it once more
    // at the next try: memory freed twice. Players made on the new device
    // also play at their own settings, where the library's reopening in
    // place reads those of a player made without a device as zeros (the
    // music's, when the game started without sound), which plays mute.
    m_pouls.reset();
    m_Sound.clear();
    m_BGM.reset();
    const bool choisi = Plateforme::rouvrirAppareilAudio();
    m_BGM.emplace();
    if (!choisi || !detectionCourante()())
    {
        // A server that answers but gives no device: not worth a try each second.
        m_attenteRetour = ATTENTE_APRES_ECHEC;
        return;
    }
    demarrerSon();
    std::cerr << "zorlane: the audio device is back (the sound server or the device returned); "
                 "the game plays with sound again\n";
}

bool RessourceManager::appareilConnecte()
{
    if (connexionCourante())
        return connexionCourante()();
    // Without a pulse (its silence could not be made) there is nothing to go by.
    if (!m_pouls)
        return true;
    const float place = m_pouls->getPlayingOffset().asSeconds();
    m_poulsImmobile = place == m_placePouls ? m_poulsImmobile + 1 : 0;
    m_placePouls = place;
    if (m_poulsImmobile < POULS_IMMOBILE)
        return true;
    // A pulse that stands still while the system still offers a device is
    // one that is slow to take it: a sound server's silent sink takes a new
    // stream only at the end of its current block, up to two seconds long,
    // and a busy machine starves the server. Only far longer is it a stream
    // of ours that the server let go of.
    return m_poulsImmobile < POULS_ORPHELIN && retourCourant()();
}

void RessourceManager::setConnexionSon(DetectionSon connexion)
{
    connexionCourante() = std::move(connexion);
}

void RessourceManager::setRetourSon(DetectionSon retour)
{
    retourCourant() =
        retour ? std::move(retour) : DetectionSon(Plateforme::appareilAudioPeutRevenir);
}

void RessourceManager::setDetectionSon(DetectionSon detection)
{
    detectionCourante() =
        detection ? std::move(detection) : DetectionSon(Plateforme::appareilAudioOuvert);
}

const std::string& RessourceManager::getCheminBGM() const
{
    return m_cheminBGM;
}

const sf::Music& RessourceManager::getBGM() const
{
    return *m_BGM;
}

const std::vector<std::unique_ptr<sf::Sound>>& RessourceManager::getSons() const
{
    return m_Sound;
}

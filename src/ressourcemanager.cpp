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
    m_BGM = std::make_unique<sf::Music>();
    m_sonDisponible = detectionCourante()();
    if (m_sonDisponible)
    {
        const std::vector<std::int16_t> silence(ECHANTILLONS_SILENCE, 0);
        if (m_silence.loadFromSamples(silence.data(), silence.size(), 1, CADENCE_SILENCE,
                                      {sf::SoundChannel::Mono}))
        {
            m_pouls.emplace(m_silence);
            m_pouls->setLooping(true);
            m_pouls->play();
        }
        return;
    }
    retenue.taire();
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
    auto libre = std::find_if(m_Sound.begin(), m_Sound.end(), [](const auto& son)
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
    m_cheminBGM = destination;
    if (!m_sonDisponible)
        return;
    m_BGM->stop();
    m_BGMOuverte = Fonctions::chargerFichier(*m_BGM, destination);
    if (!m_BGMOuverte)
        return;
    m_BGM->setVolume(25.f);
    m_BGM->setLooping(true);
    m_BGM->play();
}

void RessourceManager::pauseBGM()
{
    if (m_sonDisponible)
        m_BGM->pause();
}

void RessourceManager::reprendreBGM()
{
    // A stream whose file failed to open must stay silent.
    if (m_sonDisponible && m_BGMOuverte)
        m_BGM->play();
}

bool RessourceManager::sonDisponible() const
{
    return m_sonDisponible;
}

void RessourceManager::surveillerAppareil()
{
    if (!m_sonDisponible || !(m_ClockAppareil.getElapsedTime() > PERIODE_APPAREIL))
        return;
    m_ClockAppareil.restart();
    if (appareilConnecte())
        return;
    m_sonDisponible = false;
    FiltreErreurs::Retenue retenue;
    retenue.taire();
    m_BGM->stop();
    for (const auto& son : m_Sound)
        son->stop();
    if (m_pouls)
        m_pouls->stop();
    std::cerr << "zorlane: the audio device was lost (the sound server stopped or the device "
                 "went away); the game plays on without sound\n";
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
    return m_poulsImmobile < POULS_IMMOBILE;
}

void RessourceManager::setConnexionSon(DetectionSon connexion)
{
    connexionCourante() = std::move(connexion);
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

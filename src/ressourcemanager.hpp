#ifndef ZORLANE_RESSOURCEMANAGER_HPP
#define ZORLANE_RESSOURCEMANAGER_HPP

#include "horloge.hpp"

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Owns every picture and sound buffer the game loads, cached by the exact
// path string, the pool of effect players and the background music. It
// outlives everything that holds the pointers it hands out.
//
// It looks at its surroundings when built: without the asset folder, or
// without a sound device, it says so in one line on stderr and the game runs
// on, with empty resources or in silence. A sound device lost later (a sound
// server that stops, a headset unplugged) is told the same way and silences
// the rest of the run.
class RessourceManager
{
  public:
    // Every asset path starts with this folder, taken under the working directory.
    static const char* const DOSSIER_DONNEES;

    RessourceManager();
    ~RessourceManager();
    RessourceManager(const RessourceManager&) = delete;
    RessourceManager& operator=(const RessourceManager&) = delete;

    // Never null: a file that cannot be read gives an empty picture or buffer,
    // cached like any other.
    sf::Texture* getImage(std::string destination);
    sf::SoundBuffer* chargerSoundBuffer(std::string destination);
    sf::SoundBuffer* getSoudBuffer(std::string destination);

    // Modal fade of a picture: in over tempsTransition, held for tempsAffichage,
    // out over tempsTransition. False when cut short by Escape, a mouse-button
    // release or a close request (which also closes the window).
    bool afficheImageEnDegrade(sf::RenderWindow& App, std::string destination,
                               float tempsTransition, float tempsAffichage);

    // Without a sound device these four play nothing and touch no player:
    // the audio library's music thread would otherwise spin on errors. The
    // music path is still recorded and joueSon still answers true.
    bool joueSon(std::string destination);
    void changerBGM(std::string destination);
    void pauseBGM();
    void reprendreBGM();

    // Whether this manager plays sound: the device was there when it was
    // built, and has not been lost since.
    bool sonDisponible() const;

    // Called once a frame: asks whether the sound device is still connected,
    // at most every PERIODE_APPAREIL seconds (the question costs a call into
    // the audio library, not worth making for each effect). Once the device
    // is gone, the music and every effect are stopped (the music stream's
    // thread would otherwise spin on its errors), nothing plays again and
    // one line on stderr says so.
    void surveillerAppareil();
    static constexpr float PERIODE_APPAREIL = 0.25f;

    // The question a new manager asks about the sound device. Tests replace
    // it; an empty function restores Plateforme::appareilAudioOuvert.
    using DetectionSon = std::function<bool()>;
    static void setDetectionSon(DetectionSon detection);
    // Likewise for the question surveillerAppareil asks; empty restores
    // Plateforme::appareilConnecte.
    static void setConnexionSon(DetectionSon connexion);

    // Opacity 0..255 of a fade at time t.
    static int opaciteDegrade(float t, float tempsTransition, float tempsAffichage);

    // The music path last handed to changerBGM.
    const std::string& getCheminBGM() const;
    const sf::Music& getBGM() const;
    const std::vector<sf::Sound*>& getSons() const;

  private:
    std::vector<std::string> m_Path_Image;
    std::vector<std::string> m_Path_SoundBuffer;
    std::vector<sf::Texture*> m_Image;
    std::vector<sf::SoundBuffer*> m_SoundBuffer;
    std::vector<sf::Sound*> m_Sound;
    // Made in the constructor, where the audio library's complaints about a
    // missing device can be held back: the first audio object opens the device.
    std::unique_ptr<sf::Music> m_BGM;
    std::string m_cheminBGM;
    bool m_BGMOuverte = false;
    bool m_sonDisponible = false;
    Horloge m_ClockAppareil;
};

#endif

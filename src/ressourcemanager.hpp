#ifndef ZORLANE_RESSOURCEMANAGER_HPP
#define ZORLANE_RESSOURCEMANAGER_HPP

#include "horloge.hpp"

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Owns every picture and sound buffer the game loads, cached by the exact
// path string, the pool of effect players and the background music. It
// outlives everything that holds the pointers it hands out.
//
// It looks at its surroundings when built: without the asset folder, or
// without a sound device, it says so in one line on stderr and the game runs
// on, with empty resources or in silence. A sound device lost later (a sound
// server that stops, a headset unplugged) is told the same way, and so is a
// device that comes (back): the sound then plays again.
class RessourceManager
{
  public:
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
    // music path is still recorded and joueSon still answers true. A sound
    // whose file could not be read has no samples and plays nothing: the
    // audio library's player divides by a buffer's channel count.
    bool joueSon(std::string destination);
    void changerBGM(std::string destination);
    void pauseBGM();
    void reprendreBGM();

    // Whether this manager plays sound now: a device was there when it was
    // built or has come since, and has not been lost since.
    bool sonDisponible() const;

    // Called once a frame: asks whether the sound device still takes what
    // the game plays, at most every PERIODE_APPAREIL seconds. The audio
    // library tells nothing when its device goes (a sound server that stops
    // leaves it "started", taking no more samples), so the game keeps a
    // silent sound playing in a loop, its pulse, whose place moves only while
    // the device takes samples: still at POULS_IMMOBILE looks in a row while
    // the system offers no device (the question below), or at POULS_ORPHELIN
    // looks whatever it offers, the device is gone. The music and every
    // effect are then stopped and one line on stderr says so, the audio
    // library's own words about it dropped (FiltreErreurs' watch). Looks in
    // a row, not a time: a game stopped by its player's system (suspended,
    // or a debugger) stops its audio thread with it, and the first look
    // after it proves nothing.
    // Without a device (lost, or none at the start), it asks the system every
    // PERIODE_RETOUR seconds whether one may be there (a cheap question, no
    // thread kept waiting), and only then opens the device again: a try costs
    // the audio library tens of milliseconds. When it opens, one line says
    // so, and the music the game wants now starts again from its beginning;
    // after a try in vain, the next waits ATTENTE_APRES_ECHEC.
    void surveillerAppareil();
    static constexpr float PERIODE_APPAREIL = 0.25f;
    static constexpr int POULS_IMMOBILE = 6;
    static constexpr int POULS_ORPHELIN = 24;
    static constexpr float PERIODE_RETOUR = 1.f;
    static constexpr float ATTENTE_APRES_ECHEC = 5.f;

    // The question a new manager asks about the sound device. Tests replace
    // it; an empty function restores Plateforme::appareilAudioOuvert.
    using DetectionSon = std::function<bool()>;
    static void setDetectionSon(DetectionSon detection);
    // Likewise for the question surveillerAppareil asks (whether the device
    // is still connected); empty restores the look at the pulse.
    static void setConnexionSon(DetectionSon connexion);
    // Likewise for whether a device may be there again; empty restores
    // Plateforme::appareilAudioPeutRevenir.
    static void setRetourSon(DetectionSon retour);

    // Opacity 0..255 of a fade at time t.
    static int opaciteDegrade(float t, float tempsTransition, float tempsAffichage);

    // The music path last handed to changerBGM.
    const std::string& getCheminBGM() const;
    const sf::Music& getBGM() const;
    // The effect players, each made for the first sound that needed one and
    // reused once it has stopped.
    const std::vector<std::unique_ptr<sf::Sound>>& getSons() const;

  private:
    // Whether the pulse moved since the last look, or not for long.
    bool appareilConnecte();
    // The pulse moved since the last look: the audio library's words since
    // the device opened are judged (FiltreErreurs' watch).
    void poulsBattu();
    // A device is there (at the start, or again): the pulse beats, and the
    // music the game wants plays.
    void demarrerSon();
    void perdreSon();
    void chercherAppareil();
    // Opens the music of m_cheminBGM and plays it.
    void ouvrirBGM();

    std::vector<std::string> m_Path_Image;
    std::vector<std::string> m_Path_SoundBuffer;
    std::vector<sf::Texture*> m_Image;
    std::vector<sf::SoundBuffer*> m_SoundBuffer;
    std::vector<std::unique_ptr<sf::Sound>> m_Sound;
    // Made in the constructor, where the audio library's complaints about a
    // missing device can be held back: the first audio object opens the
    // device. Made anew, in the same place, at each try of a device.
    std::optional<sf::Music> m_BGM;
    std::string m_cheminBGM;
    // What the stream holds (empty once the device is lost: it starts again),
    // and whether it opened.
    std::string m_cheminOuvert;
    bool m_BGMOuverte = false;
    // Whether the game wants its music playing now (not in the pause menu,
    // nor after a game ends), device or not.
    bool m_BGMVoulue = false;
    bool m_sonDisponible = false;
    Horloge m_ClockAppareil;
    float m_attenteRetour = PERIODE_RETOUR;
    // The pulse: silence made here, played in a loop while there is sound.
    sf::SoundBuffer m_silence;
    std::optional<sf::Sound> m_pouls;
    float m_placePouls = 0.f;
    int m_poulsImmobile = 0;
    bool m_premierBattement = true;
};

#endif

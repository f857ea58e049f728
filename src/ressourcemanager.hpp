#ifndef ZORLANE_RESSOURCEMANAGER_HPP
#define ZORLANE_RESSOURCEMANAGER_HPP

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>
#include <string>
#include <vector>

// Owns every picture and sound buffer the game loads, cached by the exact
// path string, the pool of effect players and the background music. It
// outlives everything that holds the pointers it hands out.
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

    bool joueSon(std::string destination);
    void changerBGM(std::string destination);
    void pauseBGM();
    void reprendreBGM();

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
    sf::Music m_BGM;
    std::string m_cheminBGM;
    bool m_BGMOuverte = false;
};

#endif

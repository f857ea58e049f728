#ifndef ZORLANE_INFSYSTEM_HPP
#define ZORLANE_INFSYSTEM_HPP

#include "fonctions.hpp"
#include "horloge.hpp"
#include "map.hpp"

#include <SFML/Graphics.hpp>
#include <array>
#include <sstream>
#include <string>

class Personnage;
class RessourceManager;
class Score;

// A menu screen: its backdrop and its two buttons. The upper button (start or
// resume) is tested before the lower one (quit or back to the menu).
struct EcranMenu
{
    sf::Sprite fond{Fonctions::textureVide()};
    sf::Sprite haut{Fonctions::textureVide()};
    sf::Sprite bas{Fonctions::textureVide()};
};

// The application controller: owns the playfield, the snake, the score, the
// font, the frame-rate text and the two menu screens, and runs the game's states.
class InfSystem
{
  public:
    static constexpr int ETAT_MENU = 0;
    static constexpr int ETAT_JEU = 1;
    static constexpr int ETAT_PAUSE = 2;
    static constexpr int ETAT_STOP = -1;

    static const char* const TITRE_JEU;
    static const char* const TITRE_OUTRO;

    // Every fade of the game (intro, outro, game over), in seconds: in over
    // the transition, held for the showing, out over the transition.
    static constexpr float TEMPS_TRANSITION = 1.f;
    static constexpr float TEMPS_AFFICHAGE = 2.f;

    // Where both menu screens put their upper and their lower button.
    static const sf::Vector2f PLACE_HAUT;
    static const sf::Vector2f PLACE_BAS;

    // The pictures of a menu screen, as the game's paths: its backdrop, its
    // upper button (start or resume) and its lower one (quit or back to the menu).
    struct PlanMenu
    {
        const char* fond;
        const char* haut;
        const char* bas;
    };
    static const PlanMenu PLAN_MENU;
    static const PlanMenu PLAN_PAUSE;
    // The picture that fades in and out when the snake dies, before the
    // statistics screen.
    static const char* const IMAGE_GAME_OVER;

    // Where the frame-rate text starts, in the top-right corner, and its
    // character size; the text grows to the right.
    static const sf::Vector2f PLACE_FPS;
    static constexpr unsigned int TAILLE_FPS = 15;

    // Steering keys of the play state, with the keypad direction each one asks for.
    struct ToucheDirection
    {
        sf::Keyboard::Key touche;
        int direction;
    };
    static const std::array<ToucheDirection, 8> TOUCHES_DIRECTION;

    // Test keys of the play state: each key, a name for it, and what it does.
    struct ToucheTest
    {
        sf::Keyboard::Key touche;
        const char* nom;
        void (*effet)(Personnage&, Map&);
    };
    static const std::array<ToucheTest, 8> TOUCHES_TEST;
    // Seconds that the slower and faster test keys add to or take from the
    // time between two steps.
    static constexpr float PAS_VITESSE_TEST = 0.1f;

    InfSystem(sf::RenderWindow& app, RessourceManager& manager);
    ~InfSystem();
    InfSystem(const InfSystem&) = delete;
    InfSystem& operator=(const InfSystem&) = delete;

    void start();
    void jeu();
    void stop();
    void afficher();
    void action();
    bool checkEvent(const sf::Event& Event);

    // One frame of the main loop: events, logic, drawing, frame-rate text, display.
    void trame();

    int getEtat() const;
    const sf::Text& getFPS() const;
    const Personnage& getPersonnage() const;
    const Map& getMap() const;
    const Score& getScore() const;
    const EcranMenu& getMenu() const;
    const EcranMenu& getPause() const;

  private:
    void rafraichirFPS();
    void toucheEnJeu(sf::Keyboard::Key touche);
    void mettreEnPause();

    int m_etat;
    std::ostringstream m_oss;
    sf::RenderWindow& m_App;
    sf::Font m_Font;
    sf::Text m_FPS{m_Font};
    EcranMenu m_MENU;
    EcranMenu m_PAUSE;
    Horloge m_ClockFPS;
    RessourceManager& m_RManager;
    Map m_Map;
    Personnage* m_Personnage;
    Score* m_Score;
    // The window reports no frame time of its own: the time between two displays.
    Horloge m_ClockTrame;
    float m_dureeTrame;
    bool m_trameAffichee;
};

#endif

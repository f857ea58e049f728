#ifndef ZORLANE_PERSONNAGE_HPP
#define ZORLANE_PERSONNAGE_HPP

#include "atlas.hpp"
#include "horloge.hpp"

#include <SFML/Graphics.hpp>
#include <array>
#include <vector>

class RessourceManager;

// The player's snake: its cells (one owned sprite and one direction code
// each, index 0 the head), its movement clock, its speed setting and its mode.
class Personnage
{
  public:
    // Direction codes, after the numeric keypad.
    static constexpr int HAUT = 8;
    static constexpr int BAS = 2;
    static constexpr int GAUCHE = 4;
    static constexpr int DROITE = 6;

    // Mode codes.
    static constexpr int MODE_NORMAL = 0;
    static constexpr int MODE_HARDCORE = 1;
    static constexpr int MODE_MEAT = 2;
    static constexpr int MODE_CORTEX = -1;

    // Length of one step, in pixels: the side of a cell.
    static constexpr int PAS = 17;
    // The head stands off the body's lattice: its reference point, where the
    // field and the pickups look for it, is this many pixels below its corner.
    static constexpr int DECALAGE_REPERE = 8;

    // Each mode's pictures and music, as the game's paths.
    struct Apparence
    {
        int mode;
        const char* tete;
        const char* corps; // null: each body cell draws one of CORPS_HARDCORE_PAR_TIRAGE
        const char* musique;
    };
    static const std::array<Apparence, 4> APPARENCES;
    // Hardcore body pictures by the value of random(0, 5).
    static const std::array<const char*, 7> CORPS_HARDCORE_PAR_TIRAGE;

    // Seconds between two steps: at the start of a game, and the bounds that
    // pickups and the test keys keep it within (the fastest and the slowest snake).
    static constexpr float TEMPS_DEPART = 0.3f;
    static constexpr float TEMPS_MIN = 0.085f;
    static constexpr float TEMPS_MAX = 1.f;

    Personnage();
    ~Personnage();
    Personnage(const Personnage&) = delete;
    Personnage& operator=(const Personnage&) = delete;

    void charger(sf::RenderWindow* app, RessourceManager* RM);
    void reinitialiser();
    void afficher();
    bool bouger();
    bool collision() const;
    void ajoutterQueue(int nb);
    void augmenterTempsEntreDeplacement(float tps);
    void reduireTempsEntreDeplacement(float tps);
    void setDirection(int dir);

    void activerNormalMode();
    void activerHardcoreMode();
    void activerMeatMode();
    void activerCortexMode();

    sf::Vector2f getPosition() const;
    sf::Sprite getSprite(unsigned int id) const;
    int getTaille() const;
    int getMode() const;
    float getTempsEntreDeplacement() const;
    int getDirection(unsigned int id) const;

  private:
    void ajoutterCellule(int direction, const sf::Texture& image, sf::Vector2f position);
    bool ajouterAuLot(const sf::Sprite& cellule);
    void dessinerLot();
    sf::Texture& imageCorps() const;
    void changerMode(int mode);

    std::vector<int> m_Direction;
    float m_tempsEntreDeplacement;
    int m_mode;
    sf::RenderWindow* m_App;
    std::vector<sf::Sprite*> m_Sprite;
    Horloge m_ClockDeplacement;
    RessourceManager* m_RManager;
    // The self-collision answer, kept until a cell moves or is added (a new
    // picture keeps the cell's size): bouger and collision both ask it each
    // frame, and frames without a step need no new look at the body.
    mutable bool m_collisionConnue = false;
    mutable bool m_collision = false;
    // Drawing only: the cells' pictures gathered in one texture, and the
    // cells of a frame as one batch of triangles over it, two a cell, reused
    // frame after frame.
    Atlas m_Atlas;
    sf::VertexArray m_Lot{sf::PrimitiveType::Triangles};
};

#endif

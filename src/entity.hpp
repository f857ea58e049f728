#ifndef ZORLANE_ENTITY_HPP
#define ZORLANE_ENTITY_HPP

#include "horloge.hpp"

#include <SFML/Graphics.hpp>
#include <optional>
#include <string>

class Personnage;
class RessourceManager;
class Score;

// A pickup lying on the playfield: its kind, its owned sprite and its age.
class Entity
{
  public:
    // Kinds run from 0 to NOMBRE_TYPES - 1; any other becomes TYPE_TEST.
    static constexpr int NOMBRE_TYPES = 8;
    static constexpr int TYPE_TEST = 0;
    // Seconds a pickup lies on the field, and how long it blinks before it goes.
    static constexpr float DUREE_DE_VIE = 15.f;
    static constexpr float DUREE_CLIGNOTEMENT = 4.f;

    // The picture of a kind, as the game's path; any other kind shows TYPE_TEST's.
    static std::string image(int type);
    // The mode that a kind's pickup switches the snake to, if it is a mode's
    // pickup: for a snake already in that mode it does nothing at all.
    static std::optional<int> modeDonne(int type);

    Entity(sf::RenderWindow& app, RessourceManager& ressourceManager, int type, float x, float y);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    void estPris(Personnage& Joueur, Score& Score);
    void afficher();
    // Updates the blinking; true once the pickup's time is over.
    bool existe();
    sf::Sprite getSprite() const;
    int getType() const;

  private:
    int m_type;
    float m_x;
    float m_y;
    float m_dureeDeVie;
    sf::RenderWindow& m_App;
    sf::Sprite* m_Sprite;
    Horloge m_Clock;
    RessourceManager& m_RManager;
};

#endif

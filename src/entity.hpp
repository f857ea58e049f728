#ifndef ZORLANE_ENTITY_HPP
#define ZORLANE_ENTITY_HPP

#include "horloge.hpp"

#include <SFML/Graphics.hpp>

class Personnage;
class RessourceManager;
class Score;

// A pickup lying on the playfield: its kind, its owned sprite and its age.
class Entity
{
  public:
    Entity(sf::RenderWindow& app, RessourceManager& ressourceManager, int type, float x, float y);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    void estPris(Personnage& Joueur, Score& Score);
    void afficher();
    bool existe();
    sf::Sprite getSprite() const;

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

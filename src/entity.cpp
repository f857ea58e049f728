#include "entity.hpp"

#include "personnage.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"

// Placeholder until the pickups are built: keeps the playfield linking.
Entity::Entity(sf::RenderWindow& app, RessourceManager& ressourceManager, int type, float x,
               float y)
    : m_type(type), m_x(x), m_y(y), m_dureeDeVie(15.f), m_App(app), m_Sprite(new sf::Sprite),
      m_RManager(ressourceManager)
{
}

Entity::~Entity()
{
    delete m_Sprite;
}

void Entity::estPris(Personnage&, Score&) {}
void Entity::afficher() {}
bool Entity::existe()
{
    return false;
}
sf::Sprite Entity::getSprite() const
{
    return *m_Sprite;
}

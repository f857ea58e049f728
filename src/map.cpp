#include "map.hpp"

#include "entity.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"

// The pickups are still to come: the field only shows its backdrop and
// tells whether the snake is inside it.
Map::Map() : m_App(nullptr), m_RManager(nullptr), m_Score(nullptr) {}

Map::~Map()
{
    for (Entity* entity : m_Entity)
        delete entity;
}

bool Map::charger(RessourceManager* manager, sf::RenderWindow* app, Score* Score)
{
    m_RManager = manager;
    m_App = app;
    m_Score = Score;
    m_Background.setTexture(*m_RManager->getImage("data\\graphics\\map\\background.png"));
    return true;
}

void Map::reinitialiser() {}
void Map::afficherBackground()
{
    m_App->draw(m_Background);
}
void Map::afficherEntity() {}
// The field stops one step short of the right and bottom edges, and lets the
// head's reference point (8 pixels below its corner) reach one step above the top.
bool Map::peuxContinuer(Personnage& Joueur)
{
    const float pas = static_cast<float>(Personnage::PAS);
    const sf::Vector2f p = Joueur.getPosition();
    return p.x >= 0.f && p.y >= -pas && p.x < LARGEUR - pas && p.y < HAUTEUR - pas;
}
void Map::collisionAvecEntity(Personnage&) {}
void Map::creerEntity(int) {}
void Map::actionEntity() {}

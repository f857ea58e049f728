#include "map.hpp"

#include "entity.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"

// Placeholder until the playfield is built: keeps the controller linking.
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
    return true;
}

void Map::reinitialiser() {}
void Map::afficherBackground() {}
void Map::afficherEntity() {}
bool Map::peuxContinuer(Personnage&)
{
    return true;
}
void Map::collisionAvecEntity(Personnage&) {}
void Map::creerEntity(int) {}
void Map::actionEntity() {}

#include "personnage.hpp"

#include "ressourcemanager.hpp"

// Placeholder until the snake is built: keeps the controller linking.
Personnage::Personnage()
    : m_tempsEntreDeplacement(0.3f), m_mode(0), m_App(nullptr), m_RManager(nullptr)
{
}

Personnage::~Personnage()
{
    for (sf::Sprite* sprite : m_Sprite)
        delete sprite;
}

void Personnage::charger(sf::RenderWindow* app, RessourceManager* RM)
{
    m_App = app;
    m_RManager = RM;
}

void Personnage::reinitialiser() {}
void Personnage::afficher() {}
bool Personnage::bouger()
{
    return true;
}
bool Personnage::collision() const
{
    return false;
}
void Personnage::ajoutterQueue(int) {}
void Personnage::augmenterTempsEntreDeplacement(float) {}
void Personnage::reduireTempsEntreDeplacement(float) {}
void Personnage::setDirection(int) {}
void Personnage::activerNormalMode() {}
void Personnage::activerHardcoreMode() {}
void Personnage::activerMeatMode() {}
void Personnage::activerCortexMode() {}
sf::Vector2f Personnage::getPosition() const
{
    return {500.f, 93.f};
}
sf::Sprite Personnage::getSprite(unsigned int) const
{
    return sf::Sprite();
}
int Personnage::getTaille() const
{
    return static_cast<int>(m_Direction.size());
}
int Personnage::getMode() const
{
    return m_mode;
}
float Personnage::getTempsEntreDeplacement() const
{
    return m_tempsEntreDeplacement;
}
int Personnage::getDirection(unsigned int id) const
{
    return id < m_Direction.size() ? m_Direction[id] : 0;
}

#include "ecran.hpp"

#include "InfSystem.hpp"
#include "personnage.hpp"

#include <cmath>
#include <cstring>

namespace ecran
{
const char* nomX(sf::Keyboard::Key touche)
{
    struct Nom
    {
        sf::Keyboard::Key touche;
        const char* nom;
    };
    static const Nom NOMS[] = {
        {sf::Keyboard::Up, "Up"},
        {sf::Keyboard::Down, "Down"},
        {sf::Keyboard::Left, "Left"},
        {sf::Keyboard::Right, "Right"},
        {sf::Keyboard::Z, "z"},
        {sf::Keyboard::Q, "q"},
        {sf::Keyboard::S, "s"},
        {sf::Keyboard::D, "d"},
        {sf::Keyboard::Escape, "Escape"},
        {sf::Keyboard::F1, "F1"},
        {sf::Keyboard::F2, "F2"},
        {sf::Keyboard::F3, "F3"},
        {sf::Keyboard::F4, "F4"},
        {sf::Keyboard::F5, "F5"},
        {sf::Keyboard::F6, "F6"},
        {sf::Keyboard::Add, "KP_Add"},
        {sf::Keyboard::Subtract, "KP_Subtract"},
    };
    for (const Nom& n : NOMS)
        if (n.touche == touche)
            return n.nom;
    return nullptr;
}

namespace
{
const char* toucheDe(int direction, bool lettre)
{
    for (const InfSystem::ToucheDirection& t : InfSystem::TOUCHES_DIRECTION)
    {
        const char* nom = nomX(t.touche);
        if (t.direction == direction && nom != nullptr && (std::strlen(nom) == 1) == lettre)
            return nom;
    }
    return nullptr;
}
} // namespace

const char* flecheDe(int direction)
{
    return toucheDe(direction, false);
}

const char* lettreDe(int direction)
{
    return toucheDe(direction, true);
}

namespace
{
// The float steps leave the quotient a hair past a whole number (0.7 / 0.1):
// that hair is no press.
int appuis(float ecart)
{
    return static_cast<int>(std::ceil(ecart / InfSystem::PAS_VITESSE_TEST - 1e-3f));
}
} // namespace

int appuisPlusLent()
{
    return appuis(Personnage::TEMPS_MAX - Personnage::TEMPS_DEPART);
}

int appuisPlusVite()
{
    return appuis(Personnage::TEMPS_DEPART - Personnage::TEMPS_MIN);
}
} // namespace ecran

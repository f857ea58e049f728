#include "ecran.hpp"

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
        {sf::Keyboard::Up, "Up"},         {sf::Keyboard::Down, "Down"},
        {sf::Keyboard::Left, "Left"},     {sf::Keyboard::Right, "Right"},
        {sf::Keyboard::Z, "z"},           {sf::Keyboard::Q, "q"},
        {sf::Keyboard::S, "s"},           {sf::Keyboard::D, "d"},
        {sf::Keyboard::Escape, "Escape"},
    };
    for (const Nom& n : NOMS)
        if (n.touche == touche)
            return n.nom;
    return nullptr;
}
} // namespace ecran

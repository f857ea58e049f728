#include "InfSystem.hpp"
#include "ressourcemanager.hpp"

#include <SFML/Graphics.hpp>

int main()
{
    // Without a display the window library aborts, leaving a core file and no
    // word of what went wrong.
    if (!InfSystem::ecranDisponible())
        return 1;

    // Declared in this order so that they are destroyed controller first,
    // then the manager, then the window.
    sf::RenderWindow App;
    InfSystem::creerFenetre(App, InfSystem::TITRE_JEU, sf::Style::None);
    RessourceManager manager;
    InfSystem systeme(App, manager);
    systeme.start();
    return 0;
}

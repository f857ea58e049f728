#include "InfSystem.hpp"
#include "filtreerreurs.hpp"
#include "plateforme.hpp"
#include "ressourcemanager.hpp"

#include <SFML/Graphics.hpp>
#include <iostream>

int main()
{
    // Before any window or audio object: the libraries read their settings once.
    Plateforme::preparer();
    // The libraries' complaints about causes the game tells itself (no sound
    // device, a sound server gone, no asset folder, a broken file) give way to
    // the game's one line each.
    FiltreErreurs filtre(std::cerr);

    // Without a display, or without OpenGL on it, the window library aborts
    // or crashes, leaving a core file and no word of what went wrong.
    if (!Plateforme::ecranDisponible())
        return 1;

    // Declared in this order so that they are destroyed controller first,
    // then the manager, then the window.
    sf::RenderWindow App;
    Plateforme::creerFenetre(App, InfSystem::TITRE_JEU, sf::Style::None);
    RessourceManager manager;
    InfSystem systeme(App, manager);
    systeme.start();
    return 0;
}

#include "InfSystem.hpp"
#include "filtreerreurs.hpp"
#include "ressourcemanager.hpp"

#include <SFML/Graphics.hpp>
#include <iostream>

int main()
{
    // The libraries' complaints about causes the game tells itself (no sound
    // device, a sound server gone, no asset folder, a broken file) give way to
    // the game's one line each. First of all: OpenAL Soft reads where its log
    // goes when the first audio object is made.
    FiltreErreurs filtre(std::cerr, true);

    // Without a display, or without OpenGL on it, the window library aborts
    // or crashes, leaving a core file and no word of what went wrong.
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

// The window library's floor for start-up and memory: a window of the game's
// size showing one picture at 60 frames per second for as long as asked. The
// size is read from the game's header; none of the game's code is linked in,
// and it opens no sound device.
//
// Usage: zorlane_nu PICTURE SECONDS
#include "plateforme.hpp"

#include <SFML/Graphics.hpp>
#include <cstdlib>
#include <iostream>
#include <optional>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: zorlane_nu PICTURE SECONDS\n";
        return 2;
    }
    const float duree = std::strtof(argv[2], nullptr);
    sf::RenderWindow fenetre(
        sf::VideoMode({Plateforme::LARGEUR_FENETRE, Plateforme::HAUTEUR_FENETRE}), "zorlane_nu",
        sf::Style::None);
    fenetre.setFramerateLimit(60);
    sf::Texture image;
    if (!image.loadFromFile(argv[1]))
        return 1;
    const sf::Sprite sprite(image);
    const sf::Clock horloge;
    while (fenetre.isOpen() && horloge.getElapsedTime().asSeconds() < duree)
    {
        while (const std::optional<sf::Event> evenement = fenetre.pollEvent())
            if (evenement->is<sf::Event::Closed>())
                fenetre.close();
        fenetre.clear();
        fenetre.draw(sprite);
        fenetre.display();
    }
    return 0;
}

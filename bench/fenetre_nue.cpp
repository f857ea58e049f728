// The window library's floor for start-up and memory: a window of the game's
// size showing one picture at 60 frames per second for as long as asked. The
// size is read from the game's header; none of the game's code is linked in.
//
// Usage: zorlane_nu PICTURE SECONDS
#include "map.hpp"

#include <SFML/Graphics.hpp>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: zorlane_nu PICTURE SECONDS\n";
        return 2;
    }
    const float duree = std::strtof(argv[2], nullptr);
    sf::RenderWindow fenetre(sf::VideoMode(Map::LARGEUR, Map::HAUTEUR), "zorlane_nu",
                             sf::Style::None);
    fenetre.setFramerateLimit(60);
    sf::Texture image;
    image.loadFromFile(argv[1]);
    const sf::Sprite sprite(image);
    const sf::Clock horloge;
    while (fenetre.isOpen() && horloge.getElapsedTime().asSeconds() < duree)
    {
        sf::Event evenement;
        while (fenetre.pollEvent(evenement))
            if (evenement.type == sf::Event::Closed)
                fenetre.close();
        fenetre.clear();
        fenetre.draw(sprite);
        fenetre.display();
    }
    return 0;
}

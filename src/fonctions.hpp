#ifndef ZORLANE_FONCTIONS_HPP
#define ZORLANE_FONCTIONS_HPP

#include <SFML/Graphics.hpp>
#include <functional>
#include <string>

// Stateless helpers shared by the game: the bounded random draw, the two
// collision tests and the conversion of the game's asset paths to files.
class Fonctions
{
  public:
    Fonctions() = delete;

    // A whole number from a to a + b, and a + b + 1 when the draw is 32767.
    static int random(int a, int b);

    // True when the point lies on a pixel of the sprite whose alpha is not 0.
    static bool collisionSourisSprite(int xSouris, int ySouris, sf::Sprite Sp);

    // Sp1's box, placed at posSp1 and pulled in by the margin, meets Sp2's box.
    static bool collisionSpriteSprite(sf::Sprite Sp1, sf::Sprite Sp2, int nbPixelMarge,
                                      sf::Vector2f posSp1);

    // The game writes asset paths with backslashes; this gives the file name
    // on this system.
    static std::string cheminFichier(const std::string& destination);

    // The 15-bit draw (0..32767) behind random. Tests replace it; an empty
    // function restores the game's own generator.
    using Tirage = std::function<int()>;
    static void setTirage(Tirage tirage);
    static int tirage();
};

#endif

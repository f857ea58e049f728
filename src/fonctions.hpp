#ifndef ZORLANE_FONCTIONS_HPP
#define ZORLANE_FONCTIONS_HPP

#include <SFML/Graphics.hpp>
#include <functional>
#include <string>

namespace sf
{
class InputSoundFile;
class Music;
class SoundBuffer;
} // namespace sf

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

    // Every asset path starts with this folder, taken under the working directory.
    static const char* const DOSSIER_DONNEES;

    // The game writes asset paths with backslashes; this gives the file name
    // on this system.
    static std::string cheminFichier(const std::string& destination);

    // Reads an asset, named by the game's path, into a picture, a texture, a
    // sound, a font or a music stream (which opens it to stream from). A file
    // that cannot be read is told in the game's own line, once, and the
    // libraries' lines about it are dropped; the answer is then false.
    // Without the asset folder, which the resource manager tells once, no
    // file is told.
    static bool chargerFichier(sf::Image& image, const std::string& destination);
    static bool chargerFichier(sf::Texture& texture, const std::string& destination);
    static bool chargerFichier(sf::SoundBuffer& son, const std::string& destination);
    static bool chargerFichier(sf::Font& police, const std::string& destination);
    static bool chargerFichier(sf::Music& musique, const std::string& destination);
    static bool chargerFichier(sf::InputSoundFile& son, const std::string& destination);

    // A picture and a font with nothing in them, for the sprites and texts
    // that are made before what they show is known: the window library
    // makes them with their picture or font, and keeps a reference to it.
    static const sf::Texture& textureVide();
    static const sf::Font& policeVide();
    // Whether a font holds a typeface: the window library crashes drawing
    // text in a font that never opened (the empty one, or a file that could
    // not be read), where it used to draw nothing.
    static bool policeOuverte(const sf::Font& police);

    // The 15-bit draw (0..32767) behind random. Tests replace it; an empty
    // function restores the game's own generator.
    using Tirage = std::function<int()>;
    static void setTirage(Tirage tirage);
    static int tirage();
};

#endif

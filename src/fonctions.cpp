#include "fonctions.hpp"

#include "filtreerreurs.hpp"

#include <SFML/Audio.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

namespace
{
// One of the game's reads: ouvrir is the library's call on the file's name.
template <typename Ouvrir>
bool lire(const std::string& destination, const char* sorte, Ouvrir ouvrir)
{
    const std::string fichier = Fonctions::cheminFichier(destination);
    FiltreErreurs::Retenue retenue;
    if (ouvrir(fichier))
        return true;
    retenue.taire();
    std::error_code erreur;
    if (std::filesystem::is_directory(Fonctions::DOSSIER_DONNEES, erreur))
        FiltreErreurs::signalerFichier(fichier, sorte);
    return false;
}

// The game's own draw: a fresh sequence every run, 0..32767 like the classic
// 15-bit generator the random formula is written for.
int tirageDuJeu()
{
    static std::mt19937 generateur(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    static std::uniform_int_distribution<int> loi(0, 32767);
    return loi(generateur);
}

// A box starts at the sprite's position, whatever its origin, and has the size
// of the part of the picture the sprite shows, scaled.
sf::Vector2f tailleAffichee(const sf::Sprite& Sp)
{
    const sf::IntRect rect = Sp.getTextureRect();
    return {static_cast<float>(rect.size.x) * Sp.getScale().x,
            static_cast<float>(rect.size.y) * Sp.getScale().y};
}

Fonctions::Tirage& tirageCourant()
{
    static Fonctions::Tirage tirage = tirageDuJeu;
    return tirage;
}
} // namespace

const char* const Fonctions::DOSSIER_DONNEES = "data";

int Fonctions::random(int a, int b)
{
    // Multiplying first keeps r * (b + 1) exact, so a quotient that is a whole
    // number is never truncated one short (dividing first does that for some
    // spans, b = 150 for one).
    const double r = tirage();
    return a + static_cast<int>(r * (static_cast<double>(b) + 1.0) / 32767.0);
}

bool Fonctions::collisionSourisSprite(int xSouris, int ySouris, sf::Sprite Sp)
{
    const sf::Texture& image = Sp.getTexture();
    const sf::Vector2f p = Sp.getPosition();
    const sf::Vector2u taille = image.getSize();
    const float x = static_cast<float>(xSouris);
    const float y = static_cast<float>(ySouris);
    if (x < p.x || y < p.y || x >= p.x + static_cast<float>(taille.x) ||
        y >= p.y + static_cast<float>(taille.y))
        return false;
    // Reading the picture back is a GPU copy: fine for a click, not per frame.
    const sf::Color pixel = image.copyToImage().getPixel(
        {static_cast<unsigned>(x - p.x), static_cast<unsigned>(y - p.y)});
    return pixel.a * Sp.getColor().a / 255 != 0;
}

bool Fonctions::collisionSpriteSprite(sf::Sprite Sp1, sf::Sprite Sp2, int nbPixelMarge,
                                      sf::Vector2f posSp1)
{
    const sf::Vector2f t1 = tailleAffichee(Sp1);
    const sf::Vector2f t2 = tailleAffichee(Sp2);
    const sf::Vector2f p2 = Sp2.getPosition();
    const float m = static_cast<float>(nbPixelMarge);
    const float x1 = posSp1.x, y1 = posSp1.y;
    return p2.x <= x1 + t1.x - m && x1 + m <= p2.x + t2.x && p2.y <= y1 + t1.y - m &&
           y1 + m <= p2.y + t2.y;
}

std::string Fonctions::cheminFichier(const std::string& destination)
{
    std::string chemin = destination;
    std::replace(chemin.begin(), chemin.end(), '\\', '/');
    return chemin;
}

const sf::Texture& Fonctions::textureVide()
{
    static const sf::Texture vide;
    return vide;
}

const sf::Font& Fonctions::policeVide()
{
    static const sf::Font vide;
    return vide;
}

bool Fonctions::policeOuverte(const sf::Font& police)
{
    // The library numbers each typeface it opens from 1; 0 is none.
    return police.getInfo().id != 0;
}

void Fonctions::setTirage(Tirage tirage)
{
    tirageCourant() = tirage ? std::move(tirage) : Tirage(tirageDuJeu);
}

int Fonctions::tirage()
{
    return tirageCourant()();
}

bool Fonctions::chargerFichier(sf::Image& image, const std::string& destination)
{
    return lire(destination, "picture",
                [&](const std::string& f) { return image.loadFromFile(f); });
}

bool Fonctions::chargerFichier(sf::Texture& texture, const std::string& destination)
{
    return lire(destination, "picture",
                [&](const std::string& f) { return texture.loadFromFile(f); });
}

bool Fonctions::chargerFichier(sf::SoundBuffer& son, const std::string& destination)
{
    return lire(destination, "sound", [&](const std::string& f) { return son.loadFromFile(f); });
}

bool Fonctions::chargerFichier(sf::Font& police, const std::string& destination)
{
    return lire(destination, "font", [&](const std::string& f) { return police.openFromFile(f); });
}

bool Fonctions::chargerFichier(sf::Music& musique, const std::string& destination)
{
    return lire(destination, "sound",
                [&](const std::string& f) { return musique.openFromFile(f); });
}

bool Fonctions::chargerFichier(sf::InputSoundFile& son, const std::string& destination)
{
    return lire(destination, "sound", [&](const std::string& f) { return son.openFromFile(f); });
}

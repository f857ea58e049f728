// Reads a text of the game off a screenshot by drawing each candidate as the
// game draws that text (its font, size, colour and place, taken from the
// game's own Score) and comparing the drawing with the screenshot. No optical
// character recognition: a reading cannot drop or invent a figure, it finds
// the candidate the screen shows or says that none is.
//
// Usage: lecteur_texte CAPTURE BOX statistiques RANK BACKDROP CANDIDATE...
//        lecteur_texte CAPTURE BOX score CANDIDATE...
//   CAPTURE    screenshot of the game's window (PNG)
//   BOX        WIDTHxHEIGHT+X+Y: the part of the window compared
//   statistiques RANK BACKDROP
//              the statistics screen's figure RANK (0 score, 1 multiplier,
//              2 duration, 3 pickups eaten, 4 transformations, 5 length),
//              drawn over the picture BACKDROP: the whole box must show it
//   score      the score text of play, drawn over whatever lies on the field:
//              each pixel that the candidate's glyphs cover whole must show
//              the text's colour; of the candidates that fit, the one that
//              covers the most pixels ("10" rather than "1", whose glyphs
//              "10" covers as well)
//   CANDIDATE  a text, in which "\n" stands for a line break
// Prints the candidate shown and exits 0; exits 1 when the screen shows none
// of them (saying on stderr which came closest), 2 on bad usage or unreadable
// files. Draws on $DISPLAY (an OpenGL context), from the folder holding data/.

#include "fonctions.hpp"
#include "score.hpp"

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// A text's pixels reach the screen as drawn; the margin only allows for a
// display with fewer bits per channel.
const int ECART = 24;
// A glyph covers a pixel whole from this coverage on.
const std::uint8_t COUVERT = 250;

struct Boite
{
    int x = 0;
    int y = 0;
    int largeur = 0;
    int hauteur = 0;
};

bool lireBoite(const char* texte, Boite& b)
{
    return std::sscanf(texte, "%dx%d+%d+%d", &b.largeur, &b.hauteur, &b.x, &b.y) == 4 &&
           b.largeur > 0 && b.hauteur > 0;
}

std::string sansEchappement(const std::string& texte)
{
    std::string sortie;
    for (std::size_t i = 0; i < texte.size(); ++i)
    {
        if (texte[i] == '\\' && i + 1 < texte.size() && texte[i + 1] == 'n')
        {
            sortie += '\n';
            ++i;
        }
        else
            sortie += texte[i];
    }
    return sortie;
}

bool proches(sf::Color a, sf::Color b)
{
    return std::abs(a.r - b.r) <= ECART && std::abs(a.g - b.g) <= ECART &&
           std::abs(a.b - b.b) <= ECART;
}

// Draws texts into the box of the window, as the window would show them.
class Dessin
{
  public:
    Dessin(const Boite& boite, const sf::Image& capture) : m_boite(boite), m_capture(capture)
    {
        const sf::Vector2i taille(boite.largeur, boite.hauteur);
        if (!m_cible.resize(sf::Vector2u(taille)))
        {
            std::cerr << "lecteur_texte: cannot draw off screen\n";
            std::exit(2);
        }
        m_cible.setView(sf::View(
            sf::FloatRect(sf::Vector2f(sf::Vector2i(boite.x, boite.y)), sf::Vector2f(taille))));
    }
    Dessin(const Dessin&) = delete;
    Dessin& operator=(const Dessin&) = delete;

    // The box with the text over the backdrop (or over nothing).
    sf::Image dessiner(const sf::Text& texte, const sf::Sprite* fond)
    {
        m_cible.clear(fond != nullptr ? sf::Color::Black : sf::Color::Transparent);
        if (fond != nullptr)
            m_cible.draw(*fond);
        m_cible.draw(texte);
        m_cible.display();
        return m_cible.getTexture().copyToImage();
    }

    sf::Color vu(int i, int j) const
    {
        return m_capture.getPixel(sf::Vector2u(sf::Vector2i(m_boite.x + i, m_boite.y + j)));
    }

    const Boite& boite() const
    {
        return m_boite;
    }

  private:
    Boite m_boite;
    const sf::Image& m_capture;
    sf::RenderTexture m_cible;
};

// Pixels of the box that differ from the drawing of the figure over its backdrop.
int ecartStatistiques(Dessin& dessin, const sf::Text& texte, const sf::Sprite& fond)
{
    const sf::Image image = dessin.dessiner(texte, &fond);
    int differents = 0;
    for (int j = 0; j < dessin.boite().hauteur; ++j)
        for (int i = 0; i < dessin.boite().largeur; ++i)
            if (!proches(image.getPixel(sf::Vector2u(sf::Vector2i(i, j))), dessin.vu(i, j)))
                ++differents;
    return differents;
}

// Pixels that the glyphs cover whole, and how many of them do not show the text's colour.
struct Encre
{
    int couverts = 0;
    int manquants = 0;
};

Encre encreScore(Dessin& dessin, const sf::Text& texte)
{
    const sf::Image image = dessin.dessiner(texte, nullptr);
    Encre e;
    for (int j = 0; j < dessin.boite().hauteur; ++j)
        for (int i = 0; i < dessin.boite().largeur; ++i)
        {
            if (image.getPixel(sf::Vector2u(sf::Vector2i(i, j))).a < COUVERT)
                continue;
            ++e.couverts;
            if (!proches(texte.getFillColor(), dessin.vu(i, j)))
                ++e.manquants;
        }
    return e;
}

int usage()
{
    std::cerr << "usage: lecteur_texte CAPTURE BOX statistiques RANK BACKDROP CANDIDATE...\n"
                 "       lecteur_texte CAPTURE BOX score CANDIDATE...\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return usage();
    const std::string sorte = argv[3];
    Boite boite;
    sf::Image capture;
    if (!lireBoite(argv[2], boite) || (sorte != "statistiques" && sorte != "score"))
        return usage();
    if (!capture.loadFromFile(argv[1]) ||
        static_cast<int>(capture.getSize().x) < boite.x + boite.largeur ||
        static_cast<int>(capture.getSize().y) < boite.y + boite.hauteur)
    {
        std::cerr << "lecteur_texte: cannot read the box " << argv[2] << " of " << argv[1] << "\n";
        return 2;
    }
    sf::Font police;
    if (!Fonctions::chargerFichier(police, Score::POLICE))
        return 2;

    Dessin dessin(boite, capture);
    std::vector<std::string> candidats;
    std::string meilleur;
    if (sorte == "statistiques")
    {
        if (argc < 7)
            return usage();
        const int rang = std::atoi(argv[4]);
        sf::Texture image;
        if (rang < 0 || rang > 5 || !image.loadFromFile(argv[5]))
            return usage();
        image.setSmooth(false);
        const sf::Sprite fond(image);
        Score score(nullptr);
        sf::Text texte = score.textesScores(police, 0.0, 0)[static_cast<std::size_t>(rang)];
        int moindre = boite.largeur * boite.hauteur + 1;
        for (int i = 6; i < argc; ++i)
        {
            texte.setString(sansEchappement(argv[i]));
            const int ecart = ecartStatistiques(dessin, texte, fond);
            if (ecart == 0)
            {
                std::cout << argv[i] << "\n";
                return 0;
            }
            if (ecart < moindre)
            {
                moindre = ecart;
                meilleur = argv[i] + std::string(" (") + std::to_string(ecart) + " pixels apart)";
            }
        }
    }
    else
    {
        Score score(&police);
        sf::Text texte = score.getTexteScore();
        int plusCouverts = 0;
        int moindre = boite.largeur * boite.hauteur + 1;
        const char* lu = nullptr;
        for (int i = 4; i < argc; ++i)
        {
            texte.setString(sansEchappement(argv[i]));
            const Encre e = encreScore(dessin, texte);
            if (e.couverts > 0 && e.manquants == 0 && e.couverts > plusCouverts)
            {
                plusCouverts = e.couverts;
                lu = argv[i];
            }
            if (e.manquants < moindre)
            {
                moindre = e.manquants;
                meilleur = argv[i] + std::string(" (") + std::to_string(e.manquants) +
                           " of its pixels missing)";
            }
        }
        if (lu != nullptr)
        {
            std::cout << lu << "\n";
            return 0;
        }
    }
    std::cerr << "lecteur_texte: the screen shows none of the candidates; closest: " << meilleur
              << "\n";
    return 1;
}

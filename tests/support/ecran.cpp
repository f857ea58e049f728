#include "ecran.hpp"

#include "InfSystem.hpp"
#include "fonctions.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "score.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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
        {sf::Keyboard::Key::Up, "Up"},
        {sf::Keyboard::Key::Down, "Down"},
        {sf::Keyboard::Key::Left, "Left"},
        {sf::Keyboard::Key::Right, "Right"},
        {sf::Keyboard::Key::Z, "z"},
        {sf::Keyboard::Key::Q, "q"},
        {sf::Keyboard::Key::S, "s"},
        {sf::Keyboard::Key::D, "d"},
        {sf::Keyboard::Key::Escape, "Escape"},
        {sf::Keyboard::Key::F1, "F1"},
        {sf::Keyboard::Key::F2, "F2"},
        {sf::Keyboard::Key::F3, "F3"},
        {sf::Keyboard::Key::F4, "F4"},
        {sf::Keyboard::Key::F5, "F5"},
        {sf::Keyboard::Key::F6, "F6"},
        {sf::Keyboard::Key::Add, "KP_Add"},
        {sf::Keyboard::Key::Subtract, "KP_Subtract"},
    };
    for (const Nom& n : NOMS)
        if (n.touche == touche)
            return n.nom;
    return nullptr;
}

namespace
{
const char* toucheDe(int direction, bool lettre)
{
    for (const InfSystem::ToucheDirection& t : InfSystem::TOUCHES_DIRECTION)
    {
        const char* nom = nomX(t.touche);
        if (t.direction == direction && nom != nullptr && (std::strlen(nom) == 1) == lettre)
            return nom;
    }
    return nullptr;
}
} // namespace

const char* flecheDe(int direction)
{
    return toucheDe(direction, false);
}

const char* lettreDe(int direction)
{
    return toucheDe(direction, true);
}

namespace
{
// The float steps leave the quotient a hair past a whole number (0.7 / 0.1):
// that hair is no press.
int appuis(float ecart)
{
    return static_cast<int>(std::ceil(ecart / InfSystem::PAS_VITESSE_TEST - 1e-3f));
}
} // namespace

int appuisPlusLent()
{
    return appuis(Personnage::TEMPS_MAX - Personnage::TEMPS_DEPART);
}

int appuisPlusVite()
{
    return appuis(Personnage::TEMPS_DEPART - Personnage::TEMPS_MIN);
}
namespace
{
// How far a text of the game's font may reach, in character sizes: a line,
// accents and descenders included, stays within HAUTEUR_LIGNE of them below
// its top (the font's line spacing is 1.27 of them, its tallest glyphs reach
// 1.25), and within LARGEUR_LIGNE of them to the right of its start (about
// twenty characters: a score of ten figures with its unit).
constexpr float HAUTEUR_LIGNE = 1.3f;
constexpr float LARGEUR_LIGNE = 12.f;
// Pixels around those bounds that a glyph's smoothed edge may still tint. No
// more: the statistics screen's figures stand so close that a box around one
// would otherwise take in the next.
constexpr float MARGE_TEXTE = 3.f;

Boite unir(const Boite& a, const Boite& b)
{
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.largeur, b.x + b.largeur);
    const int y1 = std::max(a.y + a.hauteur, b.y + b.hauteur);
    return {x0, y0, x1 - x0, y1 - y0};
}

Boite figures(int premiere, int derniere)
{
    Boite b = figureStatistique(premiere);
    for (int f = premiere + 1; f <= derniere; ++f)
        b = unir(b, figureStatistique(f));
    return b;
}

// The pixel with that alpha nearest the picture's centre; of pixels as near,
// the first row by row.
std::optional<sf::Vector2i> pointAlpha(const sf::Image& bouton, sf::Vector2f place,
                                       std::uint8_t alpha)
{
    const int largeur = static_cast<int>(bouton.getSize().x);
    const int hauteur = static_cast<int>(bouton.getSize().y);
    const int cx = largeur / 2, cy = hauteur / 2;
    std::optional<sf::Vector2i> trouve;
    int meilleure = 0;
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x)
        {
            if (bouton.getPixel(sf::Vector2u(sf::Vector2i(x, y))).a != alpha)
                continue;
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (!trouve || d < meilleure)
            {
                trouve = sf::Vector2i(x, y);
                meilleure = d;
            }
        }
    if (trouve)
        *trouve += sf::Vector2i(static_cast<int>(place.x), static_cast<int>(place.y));
    return trouve;
}
} // namespace

Boite texte(sf::Vector2f place, unsigned int taille, int lignes)
{
    const float t = static_cast<float>(taille);
    const int x0 = std::max(0, static_cast<int>(std::floor(place.x - MARGE_TEXTE)));
    const int y0 = std::max(0, static_cast<int>(std::floor(place.y - MARGE_TEXTE)));
    const int x1 = std::min(Map::LARGEUR,
                            static_cast<int>(std::ceil(place.x + LARGEUR_LIGNE * t + MARGE_TEXTE)));
    const int y1 = std::min(
        Map::HAUTEUR, static_cast<int>(std::ceil(
                          place.y + static_cast<float>(lignes) * HAUTEUR_LIGNE * t + MARGE_TEXTE)));
    return {x0, y0, x1 - x0, y1 - y0};
}

Boite texteFps()
{
    return texte(InfSystem::PLACE_FPS, InfSystem::TAILLE_FPS, 1);
}

Boite texteScore()
{
    // As many lines as the game's own score text has.
    const std::string hud = Score(nullptr).texteHud();
    const int lignes = 1 + static_cast<int>(std::count(hud.begin(), hud.end(), '\n'));
    return texte(Score::PLACE_HUD.position, Score::PLACE_HUD.taille, lignes);
}

Boite figureStatistique(int figure)
{
    const Score::PlaceTexte& p = Score::PLACES_STATISTIQUES.at(static_cast<std::size_t>(figure));
    return texte(p.position, p.taille, 1);
}

Boite figuresStatistiquesHaut()
{
    return figures(Score::FIGURE_SCORE, Score::FIGURE_DUREE);
}

Boite figuresStatistiquesBas()
{
    return figures(Score::FIGURE_OBJETS, Score::FIGURE_LONGUEUR);
}

std::string dansDonnees(const std::string& cheminJeu)
{
    const std::string chemin = Fonctions::cheminFichier(cheminJeu);
    const std::string dossier = "data/";
    return chemin.compare(0, dossier.size(), dossier) == 0 ? chemin.substr(dossier.size()) : chemin;
}

std::optional<sf::Vector2i> pointOpaque(const sf::Image& bouton, sf::Vector2f place)
{
    return pointAlpha(bouton, place, 255);
}

std::optional<sf::Vector2i> pointTransparent(const sf::Image& bouton, sf::Vector2f place)
{
    return pointAlpha(bouton, place, 0);
}

std::vector<sf::Vector2i> pointsOpaques(const sf::Image& bouton, sf::Vector2f place)
{
    std::vector<sf::Vector2i> points;
    for (unsigned int y = 0; y < bouton.getSize().y; ++y)
        for (unsigned int x = 0; x < bouton.getSize().x; ++x)
            if (bouton.getPixel({x, y}).a == 255)
                points.emplace_back(static_cast<int>(place.x) + static_cast<int>(x),
                                    static_cast<int>(place.y) + static_cast<int>(y));
    return points;
}
} // namespace ecran

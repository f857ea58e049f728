#include "reperes.hpp"

#include "InfSystem.hpp"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace pilote
{
namespace
{
const char* const NOMS_ETATS[] = {"unknown",           "menu",       "play", "pause",
                                  "game-over picture", "statistics", "outro"};

const int TOLERANCE = 16;

// Parts of the window that change while a screen shows: the frame-rate text,
// and on the statistics screen the figures.
bool dansTexteFPS(int x, int y)
{
    return x >= 680 && y < 44;
}
bool dansFiguresStatistiques(int x, int y)
{
    return x >= 380 && y >= 100 && y < 345;
}

// The picture over black, as the game draws it at (x, y).
void poser(sf::Image& ecran, const sf::Image& image, const sf::Vector2f& place)
{
    ecran.copy(image, static_cast<unsigned>(place.x), static_cast<unsigned>(place.y), sf::IntRect(),
               true);
}

Echantillon echantillonner(const sf::Image& image)
{
    Echantillon e;
    for (int y = 0; y < HAUTEUR; y += PAS_ECHANTILLON)
        for (int x = 0; x < LARGEUR; x += PAS_ECHANTILLON)
            e.pixels.push_back(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    return e;
}

bool proche(int a, int b)
{
    return std::abs(a - b) <= TOLERANCE;
}

std::vector<sf::Vector2i> pointsOpaques(const sf::Image& image, sf::Vector2f place)
{
    std::vector<sf::Vector2i> points;
    for (unsigned int y = 0; y < image.getSize().y; ++y)
        for (unsigned int x = 0; x < image.getSize().x; ++x)
            if (image.getPixel(x, y).a == 255)
                points.emplace_back(static_cast<int>(place.x) + static_cast<int>(x),
                                    static_cast<int>(place.y) + static_cast<int>(y));
    return points;
}

template <typename Masque, typename Fonction>
void parcourir(const Echantillon& capture, const Echantillon& modele, Masque masque, Fonction f)
{
    std::size_t i = 0;
    for (int y = 0; y < HAUTEUR; y += PAS_ECHANTILLON)
        for (int x = 0; x < LARGEUR; x += PAS_ECHANTILLON, ++i)
            if (!dansTexteFPS(x, y) && !masque(x, y))
                f(capture.pixels[i], modele.pixels[i]);
}

template <typename Masque = bool (*)(int, int)>
double part(
    const Echantillon& capture, const Echantillon& modele,
    Masque masque = [](int, int) { return false; })
{
    int comptes = 0, egaux = 0;
    parcourir(capture, modele, masque,
              [&](const sf::Color& c, const sf::Color& m)
              {
                  ++comptes;
                  egaux += proche(c.r, m.r) && proche(c.g, m.g) && proche(c.b, m.b);
              });
    return comptes == 0 ? 0.0 : static_cast<double>(egaux) / comptes;
}

// The picture faded over black: each pixel is the picture's times one
// opacity, which is fitted; too faint a picture is not told.
bool fondu(const Echantillon& capture, const Echantillon& modele)
{
    double cm = 0, mm = 0;
    const auto rien = [](int, int) { return false; };
    parcourir(capture, modele, rien,
              [&](const sf::Color& c, const sf::Color& m)
              {
                  cm += double(c.r) * m.r + double(c.g) * m.g + double(c.b) * m.b;
                  mm += double(m.r) * m.r + double(m.g) * m.g + double(m.b) * m.b;
              });
    const double k = mm > 0 ? cm / mm : 0;
    if (k < 0.2)
        return false;
    int comptes = 0, egaux = 0;
    parcourir(capture, modele, rien,
              [&](const sf::Color& c, const sf::Color& m)
              {
                  ++comptes;
                  egaux += proche(c.r, static_cast<int>(k * m.r)) &&
                           proche(c.g, static_cast<int>(k * m.g)) &&
                           proche(c.b, static_cast<int>(k * m.b));
              });
    return static_cast<double>(egaux) / comptes > 0.95;
}
} // namespace

const char* nom(Etat e)
{
    return NOMS_ETATS[static_cast<int>(e)];
}

Reperes::Reperes(const std::string& donnees)
{
    const std::string fenetre = donnees + "/graphics/window/";
    const auto lire = [&](const std::string& chemin)
    {
        sf::Image image;
        if (!image.loadFromFile(chemin))
            throw std::runtime_error("cannot read " + chemin);
        return image;
    };
    const auto ecran = [&](const char* fond, const char* haut, const char* bas)
    {
        sf::Image e;
        e.create(LARGEUR, HAUTEUR, sf::Color::Black);
        poser(e, lire(fenetre + fond), {0.f, 0.f});
        if (haut != nullptr)
        {
            poser(e, lire(fenetre + haut), InfSystem::PLACE_HAUT);
            poser(e, lire(fenetre + bas), InfSystem::PLACE_BAS);
        }
        return echantillonner(e);
    };
    m_menu = ecran("background.png", "commencer.png", "quitter.png");
    m_pause = ecran("menu.png", "continuer.png", "retourmenu.png");
    m_statistiques = ecran("stats.png", nullptr, nullptr);
    m_gameover = ecran("gameover.png", nullptr, nullptr);
    sf::Image champ;
    champ.create(LARGEUR, HAUTEUR, sf::Color::Black);
    poser(champ, lire(donnees + "/graphics/map/background.png"), {0.f, 0.f});
    m_champ = echantillonner(champ);

    m_commencer = pointsOpaques(lire(fenetre + "commencer.png"), InfSystem::PLACE_HAUT);
    m_continuer = pointsOpaques(lire(fenetre + "continuer.png"), InfSystem::PLACE_HAUT);
    m_retour = pointsOpaques(lire(fenetre + "retourmenu.png"), InfSystem::PLACE_BAS);
    const sf::Vector2u bas = lire(fenetre + "quitter.png").getSize();
    const sf::Vector2u bas2 = lire(fenetre + "retourmenu.png").getSize();
    m_rectangleBas = sf::IntRect(
        static_cast<int>(InfSystem::PLACE_BAS.x), static_cast<int>(InfSystem::PLACE_BAS.y),
        static_cast<int>(std::max(bas.x, bas2.x)), static_cast<int>(std::max(bas.y, bas2.y)));
    if (m_commencer.empty() || m_continuer.empty() || m_retour.empty())
        throw std::runtime_error("a menu button has no opaque pixel");
}

Etat Reperes::classer(const Echantillon& capture) const
{
    if (part(capture, m_menu) > 0.97)
        return Etat::menu;
    if (part(capture, m_pause) > 0.97)
        return Etat::pause;
    if (part(capture, m_statistiques, dansFiguresStatistiques) > 0.97)
        return Etat::statistiques;
    if (fondu(capture, m_gameover))
        return Etat::gameover;
    // The snake, the pickups and the texts cover part of the backdrop.
    if (part(capture, m_champ) > 0.5)
        return Etat::jeu;
    return Etat::inconnu;
}

sf::Vector2i Reperes::centre(const std::vector<sf::Vector2i>& points)
{
    sf::Vector2i somme;
    for (const sf::Vector2i& p : points)
        somme += p;
    const sf::Vector2i milieu(somme.x / static_cast<int>(points.size()),
                              somme.y / static_cast<int>(points.size()));
    const auto distance = [&](const sf::Vector2i& p)
    { return (p.x - milieu.x) * (p.x - milieu.x) + (p.y - milieu.y) * (p.y - milieu.y); };
    return *std::min_element(points.begin(), points.end(),
                             [&](const sf::Vector2i& a, const sf::Vector2i& b)
                             { return distance(a) < distance(b); });
}
} // namespace pilote

#include "reperes.hpp"

#include "InfSystem.hpp"
#include "ecran.hpp"
#include "map.hpp"
#include "score.hpp"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace pilote
{
namespace
{
// Indexed by the numeric value of Etat, so the order here must follow that of the enum.
const char* const NOMS_ETATS[] = {"unknown",           "menu",       "play", "pause",
                                  "game-over picture", "statistics", "outro"};

// Largest difference allowed on one colour channel: a reference value of 100 accepts 84 to 116.
const int TOLERANCE = 16;

bool dans(const ecran::Boite& b, int x, int y)
{
    // The right and bottom edges are excluded: a box at x 10 with width 5 holds 10 to 14.
    return x >= b.x && x < b.x + b.largeur && y >= b.y && y < b.y + b.hauteur;
}

// Parts of the window that change while a screen shows: the frame-rate text,
// and on the statistics screen the figures. Worked out on first use: the
// game's places they come from are set up with the program.
bool dansTexteFPS(int x, int y)
{
    static const ecran::Boite fps = ecran::texteFps();
    return dans(fps, x, y);
}
bool dansFiguresStatistiques(int x, int y)
{
    static const ecran::Boite haut = ecran::figuresStatistiquesHaut();
    static const ecran::Boite bas = ecran::figuresStatistiquesBas();
    return dans(haut, x, y) || dans(bas, x, y);
}

// The picture over black, as the game draws it at (x, y).
void poser(sf::Image& toile, const sf::Image& image, const sf::Vector2f& place)
{
    if (!toile.copy(image, sf::Vector2u(place), sf::IntRect(), true))
        throw std::runtime_error("a picture of the game lies off its screen");
}

Echantillon echantillonner(const sf::Image& image)
{
    Echantillon e;
    for (int y = 0; y < HAUTEUR; y += PAS_ECHANTILLON)
        for (int x = 0; x < LARGEUR; x += PAS_ECHANTILLON)
            e.pixels.push_back(image.getPixel(sf::Vector2u(sf::Vector2i(x, y))));
    return e;
}

bool proche(int a, int b)
{
    return std::abs(a - b) <= TOLERANCE;
}

// Hands f each pair of pixels that no mask hides. The index advances with x even at hidden points,
// otherwise every later pair would be shifted.
template <typename Masque, typename Fonction>
void parcourir(const Echantillon& capture, const Echantillon& modele, Masque masque, Fonction f)
{
    std::size_t i = 0;
    for (int y = 0; y < HAUTEUR; y += PAS_ECHANTILLON)
        for (int x = 0; x < LARGEUR; x += PAS_ECHANTILLON, ++i)
            if (!dansTexteFPS(x, y) && !masque(x, y))
                f(capture.pixels[i], modele.pixels[i]);
}

// Share of the compared points whose red, green and blue are all close. Masked points leave both
// counts, so 97 matches out of 100 visible points give 0.97 whatever is hidden; with nothing to
// compare the result is 0, not a division by zero.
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
    // Least-squares fit of the opacity: reference values 200 and 100 captured as 100 and 50 give
    // 25000 / 50000 = 0.5. An all-black reference gives 0 and is refused below.
    const double k = mm > 0 ? cm / mm : 0;
    // Without this floor a black capture would fit with an opacity of 0 and match perfectly.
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
    // The count cannot be zero here: passing the floor needs a positive mm, hence at least one
    // compared point.
    return static_cast<double>(egaux) / comptes > 0.95;
}
} // namespace

const char* nom(Etat e)
{
    return NOMS_ETATS[static_cast<int>(e)];
}

Reperes::Reperes(const std::string& donnees)
{
    // A picture of the game, by the game's own path, from the data folder.
    const auto lire = [&](const char* cheminJeu)
    {
        const std::string chemin = donnees + "/" + ecran::dansDonnees(cheminJeu);
        sf::Image image;
        if (!image.loadFromFile(chemin))
            throw std::runtime_error("cannot read " + chemin);
        return image;
    };
    const auto seul = [&](const char* fond)
    {
        sf::Image toile({LARGEUR, HAUTEUR}, sf::Color::Black);
        poser(toile, lire(fond), {0.f, 0.f});
        return toile;
    };
    const auto menu = [&](const InfSystem::PlanMenu& plan)
    {
        sf::Image toile = seul(plan.fond);
        poser(toile, lire(plan.haut), InfSystem::PLACE_HAUT);
        poser(toile, lire(plan.bas), InfSystem::PLACE_BAS);
        return echantillonner(toile);
    };
    m_menu = menu(InfSystem::PLAN_MENU);
    m_pause = menu(InfSystem::PLAN_PAUSE);
    m_statistiques = echantillonner(seul(Score::FOND_STATISTIQUES));
    m_gameover = echantillonner(seul(InfSystem::IMAGE_GAME_OVER));
    m_champ = echantillonner(seul(Map::IMAGE_FOND));

    const sf::Image commencer = lire(InfSystem::PLAN_MENU.haut);
    const sf::Image quitter = lire(InfSystem::PLAN_MENU.bas);
    const sf::Image continuer = lire(InfSystem::PLAN_PAUSE.haut);
    const sf::Image retour = lire(InfSystem::PLAN_PAUSE.bas);
    m_commencer = ecran::pointsOpaques(commencer, InfSystem::PLACE_HAUT);
    m_continuer = ecran::pointsOpaques(continuer, InfSystem::PLACE_HAUT);
    m_retour = ecran::pointsOpaques(retour, InfSystem::PLACE_BAS);
    const std::optional<sf::Vector2i> pointCommencer =
        ecran::pointOpaque(commencer, InfSystem::PLACE_HAUT);
    const std::optional<sf::Vector2i> pointRetour =
        ecran::pointOpaque(retour, InfSystem::PLACE_BAS);
    if (!pointCommencer || !pointRetour || m_continuer.empty())
        throw std::runtime_error("a menu button has no opaque pixel");
    m_pointCommencer = *pointCommencer;
    m_pointRetour = *pointRetour;
    const sf::Vector2u tailleBas(std::max(quitter.getSize().x, retour.getSize().x),
                                 std::max(quitter.getSize().y, retour.getSize().y));
    m_rectangleBas = sf::IntRect(sf::Vector2i(InfSystem::PLACE_BAS), sf::Vector2i(tailleBas));
}

// The first match wins, so the order matters. The field comes last because half its points are
// enough, and a screen sharing that much of the backdrop would otherwise pass for play.
Etat Reperes::classer(const Echantillon& capture) const
{
    if (part(capture, m_menu) > 0.97)
        return Etat::menu;
    if (part(capture, m_pause) > 0.97)
        return Etat::pause;
    // The figures differ from game to game and are absent from the reference, so their boxes are
    // left out of the share.
    if (part(capture, m_statistiques, dansFiguresStatistiques) > 0.97)
        return Etat::statistiques;
    if (fondu(capture, m_gameover))
        return Etat::gameover;
    // The snake, the pickups and the texts cover part of the backdrop.
    if (part(capture, m_champ) > 0.5)
        return Etat::jeu;
    return Etat::inconnu;
}

} // namespace pilote

// A long run of the real game: the application controller in a real window,
// played game after game by real X events sent to that window (start button,
// steering toward the nearest pickup, a pause now and then, a wall once a game
// has lasted long enough), with its resident memory and the size of the
// resource manager's pool of effect players reported as it goes.
//
// Usage: endurance SECONDS
// From the folder that holds data/, on an X display and a sound device
// (ZORLANE_AUDIO=null gives a silent one). Exit code 0 when the game ran the
// whole time and closed normally on a close request.

#include "InfSystem.hpp"
#include "ecran.hpp"
#include "entity.hpp"
#include "evenements_x11.hpp"
#include "fonctions.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "plateforme.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"

// Xlib after the game's headers: its macros clash with SFML names.
#include "entree_x11.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace
{
using Montre = std::chrono::steady_clock;

double secondesDepuis(Montre::time_point debut)
{
    return std::chrono::duration<double>(Montre::now() - debut).count();
}

// Resident memory of this process, in kB, from the kernel.
long memoireResidente()
{
    std::ifstream statut("/proc/self/status");
    for (std::string ligne; std::getline(statut, ligne);)
        if (ligne.rfind("VmRSS:", 0) == 0)
            return std::strtol(ligne.c_str() + 6, nullptr, 10);
    return -1;
}

// A game is steered into a wall after this long, so that the run holds many games.
const double DUREE_PARTIE = 40.0;
// Memory is first measured once the game has run this long: the first frames
// and the first game load the pictures, sounds and drawing buffers for good.
const double MISE_EN_ROUTE = 10.0;
// The pause menu is opened (and left) about this often during play.
const double INTERVALLE_PAUSE = 17.0;

struct Touche
{
    int direction;
    sf::Vector2f pas;
};
const float PAS = static_cast<float>(Personnage::PAS);
const Touche TOUCHES[] = {
    {Personnage::HAUT, {0.f, -PAS}},
    {Personnage::BAS, {0.f, PAS}},
    {Personnage::GAUCHE, {-PAS, 0.f}},
    {Personnage::DROITE, {PAS, 0.f}},
};

const Touche& toucheDe(int direction)
{
    for (const Touche& t : TOUCHES)
        if (t.direction == direction)
            return t;
    return TOUCHES[0];
}

bool dansLeChamp(sf::Vector2f p)
{
    // The head's reference point, where the playfield lets it stand, kept
    // one step away from the edges.
    const sf::FloatRect& champ = Map::CHAMP_REPERE;
    return p.x >= champ.position.x + PAS && p.y >= champ.position.y + PAS &&
           p.x < champ.position.x + champ.size.x - PAS &&
           p.y < champ.position.y + champ.size.y - PAS;
}

// The heading that brings the head nearer the nearest pickup without
// turning back on itself or running off the field.
int cap(const InfSystem& jeu)
{
    const Personnage& serpent = jeu.getPersonnage();
    const sf::Vector2f tete = serpent.getPosition();
    const int actuel = serpent.getDirection(1);
    sf::Vector2f cible = tete;
    float meilleure = -1.f;
    for (std::size_t i = 0; i < jeu.getMap().getNombreEntity(); ++i)
    {
        const sf::Vector2f p = jeu.getMap().getEntity(i).getSprite().getPosition();
        const float d = std::abs(p.x - tete.x) + std::abs(p.y - tete.y);
        if (meilleure < 0.f || d < meilleure)
        {
            meilleure = d;
            cible = p;
        }
    }
    int meilleurCap = actuel;
    float meilleurScore = 1e9f;
    for (const Touche& t : TOUCHES)
    {
        const sf::Vector2f suivant = tete + t.pas;
        if (t.pas + toucheDe(actuel).pas == sf::Vector2f() || !dansLeChamp(suivant))
            continue;
        const sf::Vector2f reste = cible - suivant;
        float score = std::abs(reste.x) + std::abs(reste.y);
        // Keeping the heading breaks ties: fewer turns, fewer bites of the body.
        if (t.direction == actuel)
            score -= 1.f;
        if (score < meilleurScore)
        {
            meilleurScore = score;
            meilleurCap = t.direction;
        }
    }
    return meilleurCap;
}

// Clicks a point on no button, now and then, from a thread of its own: the
// game-over picture and the statistics screen wait inside a frame of the
// main loop, and a click ends each. Elsewhere such a click does nothing.
class Cliqueur
{
  public:
    explicit Cliqueur(Window fenetre)
        : m_fil(
              [this, fenetre]
              {
                  Display* display = XOpenDisplay(nullptr);
                  while (!m_fin)
                  {
                      std::this_thread::sleep_for(std::chrono::milliseconds(700));
                      entree_x11::clic(display, fenetre, ecran::NEUTRE_X, ecran::NEUTRE_Y);
                  }
                  XCloseDisplay(display);
              })
    {
    }
    ~Cliqueur()
    {
        m_fin = true;
        m_fil.join();
    }
    Cliqueur(const Cliqueur&) = delete;
    Cliqueur& operator=(const Cliqueur&) = delete;

  private:
    std::atomic<bool> m_fin{false};
    std::thread m_fil;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::atof(argv[1]) <= 0)
    {
        std::cerr << "usage: " << argv[0] << " SECONDS\n";
        return 2;
    }
    const double duree = std::atof(argv[1]);
    // As the game starts: the sound device asked for is settled before any
    // audio object.
    Plateforme::preparer();
    if (!Plateforme::ecranDisponible())
        return 1;

    sf::RenderWindow App;
    Plateforme::creerFenetre(App, InfSystem::TITRE_JEU, sf::Style::Titlebar | sf::Style::Close);
    RessourceManager manager;
    InfSystem jeu(App, manager);

    const auto debut = Montre::now();
    const long memoireConstruction = memoireResidente();
    std::cout << "soak: " << duree << " s of play; resident memory " << memoireConstruction
              << " kB once the game is built" << std::endl;

    int parties = 0, objets = 0, pauses = 0;
    long memoireDebut = -1;
    double debutPartie = 0, prochainePause = INTERVALLE_PAUSE, prochainBilan = 60;
    int etatAvant = InfSystem::ETAT_MENU;
    // The start button's opaque pixel nearest its centre: a click there starts a game.
    sf::Image commencer;
    if (!Fonctions::chargerFichier(commencer, InfSystem::PLAN_MENU.haut))
        return 1;
    const std::optional<sf::Vector2i> bouton = ecran::pointOpaque(commencer, InfSystem::PLACE_HAUT);
    if (!bouton)
    {
        std::cerr << "soak: the start button has no opaque pixel" << std::endl;
        return 1;
    }
    std::optional<Cliqueur> cliqueur(std::in_place, App.getNativeHandle());
    while (App.isOpen())
    {
        const double t = secondesDepuis(debut);
        const int etat = jeu.getEtat();
        if (etatAvant == InfSystem::ETAT_JEU && etat == InfSystem::ETAT_MENU)
            objets += jeu.getScore().getObjetsManges();
        if (etat == InfSystem::ETAT_JEU && etatAvant == InfSystem::ETAT_MENU)
        {
            ++parties;
            debutPartie = t;
        }
        etatAvant = etat;

        if (memoireDebut < 0 && t > MISE_EN_ROUTE)
        {
            memoireDebut = memoireResidente();
            std::cout << "  " << MISE_EN_ROUTE << " s: " << memoireDebut << " kB resident"
                      << std::endl;
        }
        if (t > prochainBilan)
        {
            std::cout << "  " << static_cast<int>(t) << " s: " << parties << " games, "
                      << memoireResidente() << " kB resident, " << manager.getSons().size()
                      << " effect players" << std::endl;
            prochainBilan += 60;
        }

        if (!cliqueur)
        {
            // Closing: the outro runs its course.
        }
        else if (t > duree)
        {
            // Between two frames no modal screen is up, and the clicker must
            // stop before the window it clicks goes.
            cliqueur.reset();
            evenements_x11::demandeFermeture(App);
        }
        else if (etat == InfSystem::ETAT_MENU)
            evenements_x11::relacheBouton(App, bouton->x, bouton->y);
        else if (etat == InfSystem::ETAT_PAUSE)
            evenements_x11::touche(App, "Escape");
        else if (t > prochainePause)
        {
            evenements_x11::touche(App, "Escape");
            ++pauses;
            prochainePause = t + INTERVALLE_PAUSE;
        }
        // Past its time the snake runs on into the next wall.
        else if (t - debutPartie < DUREE_PARTIE)
        {
            const int voulu = cap(jeu);
            if (voulu != jeu.getPersonnage().getDirection(0))
                evenements_x11::touche(App, ecran::flecheDe(voulu));
        }
        jeu.trame();
    }

    const long memoireFin = memoireResidente();
    std::cout << "soak ended after " << static_cast<int>(secondesDepuis(debut)) << " s: " << parties
              << " games, " << objets << " pickups taken, " << pauses << " pauses\n"
              << "resident memory: " << memoireDebut << " kB after " << MISE_EN_ROUTE << " s, "
              << memoireFin << " kB at the end (" << (memoireFin - memoireDebut) << " kB)\n"
              << "effect players in the pool: " << manager.getSons().size() << std::endl;
    return 0;
}

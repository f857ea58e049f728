#ifndef ZORLANE_TESTS_PILOTE_PILOTE_HPP
#define ZORLANE_TESTS_PILOTE_PILOTE_HPP

#include "affichage.hpp"
#include "processus.hpp"
#include "reperes.hpp"
#include "surveillance.hpp"
#include "temps.hpp"
#include "temps_jeu.hpp"

#include <SFML/System/Vector2.hpp>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace pilote
{
// What the command line asks for (main.cpp tells each option).
struct Options
{
    std::string scenario;
    std::vector<std::string> arguments;
    std::string donnees = "data";
    double delai = 60.0;
    bool coupeParClic = false;
    std::string surveiller;
    bool trace = false;
    std::vector<std::string> commande;
};

// Plays the real game from the outside, as a player would: starts it, finds
// its windows on the X display, sends them key presses, clicks and close
// requests, looks at what they show and tells how the game ended.
//
// Every input is sent to one window (XSendEvent), never through the shared
// pointer or keyboard focus, so several runs can share one display. After an
// input the pilot waits until the game has drawn a few frames (counted with
// the X Damage extension): what the screen shows then answers that input, on
// a fast machine as on a loaded one.
class Pilote
{
  public:
    // Starts the game.
    explicit Pilote(const Options& options);
    Pilote(const Pilote&) = delete;
    Pilote& operator=(const Pilote&) = delete;

    // Runs the scenario and says how it all ended; true when it went well.
    bool executer();

  private:
    // The game ended (or its window went) while the scenario still had inputs to send.
    struct Fin
    {
        std::string quoi;
    };
    struct Echec
    {
        std::string quoi;
    };
    // The window the inputs went to is no longer the game's: it quit, or
    // moved on to its outro.
    struct FenetreChangee
    {
    };

    bool scenario();
    bool conclure(bool reussi);

    // Windows, inputs and screens.
    Window fenetre(double delai = 10.0);
    Window nouvelleFenetre(Window avant, bool outro, double delai);
    void synchroniser(Window w, int trames = -1);
    void touche(Window w, const std::string& t);
    void clic(Window w, sf::Vector2i p);
    void rafale(Window w, const char* t, int n);
    Etat etat(Window w);
    bool attendre(Window w, std::initializer_list<Etat> voulus, double delai);
    bool attendre(Window w, Etat voulu, double delai);
    std::string horodatage() const;
    void noter(const char* etape, bool vu);
    void couper(Window w);
    Window passerIntro();
    int sommeTouches() const;

    // The scenarios.
    bool partie();
    void jouerPartie(Window w);
    void finir();
    Window attendreOutro(double delai);
    bool tempete(double duree, unsigned long graine);
    bool fermer(const std::string& cible);

    Options m_options;
    Reperes m_reperes;
    Surveillance m_surveillance;
    Processus m_jeu;
    // Every limit on a wait for the game counts in its time.
    TempsJeu m_temps;
    Affichage m_x;
    Horloge::time_point m_debut;
    // Whether the game was still expected to run: an end before that is a failure.
    bool m_attenduEnCours = true;
    // After a failure the game is asked to close, whatever window it shows
    // next: a game that does not end then is hung.
    bool m_fermerEnFin = false;
    std::map<std::string, int> m_touches;
    int m_clics = 0;
    // X events sent since the last wait for frames.
    int m_evenementsEnAttente = 0;
};
} // namespace pilote

#endif

#ifndef ZORLANE_TESTS_PILOTE_AFFICHAGE_HPP
#define ZORLANE_TESTS_PILOTE_AFFICHAGE_HPP

#include "echantillon.hpp"
#include "temps_jeu.hpp"

#include <SFML/System/Vector2.hpp>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <map>
#include <string>
#include <sys/types.h>

namespace pilote
{
// The game's windows on the display, the inputs sent to them and the frames
// they draw.
class Affichage
{
  public:
    // The windows of the process pid, on the display of $DISPLAY; the waits
    // for its frames count in the game's time.
    Affichage(pid_t pid, TempsJeu& temps);
    ~Affichage();
    Affichage(const Affichage&) = delete;
    Affichage& operator=(const Affichage&) = delete;

    // The game's window shown now; 0 when there is none.
    Window fenetre() const;
    std::string titre(Window w) const;
    // Every window of the game's, shown or not, with what tells whether it is
    // the game's own: for the message of a test that waited for one in vain.
    std::string decrireFenetres() const;
    bool existe(Window w) const;
    // What window w shows now, sampled; false when it cannot be read.
    bool capturer(Window w, Echantillon& e) const;

    void touche(Window w, const std::string& nomTouche);
    void clic(Window w, sf::Vector2i p, unsigned int bouton = 1);
    void demandeFermeture(Window w);

    // Waits until window w has drawn n frames from now; false when it is
    // gone. Under load the display server now and then stops telling a
    // window's damage: after a frame time of the game's well past n frames
    // the wait ends all the same, and the window's damage is asked for afresh.
    bool attendreTrames(Window w, int n);
    // Waits that ended on time rather than on frames.
    int attentesSansDamage() const
    {
        return m_attentesSansDamage;
    }

  private:
    pid_t pidDe(Window w) const;
    bool fenetreDeJeu(Window w) const;
    Damage damagePour(Window w);

    pid_t m_pid;
    TempsJeu& m_temps;
    Display* m_display = nullptr;
    int m_evenementDamage = 0;
    std::map<Window, Damage> m_damages;
    int m_attentesSansDamage = 0;
};
} // namespace pilote

#endif

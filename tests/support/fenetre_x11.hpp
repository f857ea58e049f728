#ifndef ZORLANE_TESTS_FENETRE_X11_HPP
#define ZORLANE_TESTS_FENETRE_X11_HPP

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <optional>

// A game window on the X display as the small test helpers see it: its id
// as their command lines give it, and the frames it draws.
namespace fenetre_x11
{
// A window id, decimal or 0x hexadecimal; none for anything else, or 0.
std::optional<Window> lireFenetre(const char* texte);

// The frames a window shows from the moment the counter is made, told by
// the X Damage extension: each frame damages the window once, and taking
// the damage away at each report makes the next frame report again. The
// window gone while counting ends nothing: its X errors are ignored from
// then on, and the frames so far are the count.
class CompteurTrames
{
  public:
    // Whether the display has the Damage extension, which the counter needs.
    static bool possible(Display* display);

    CompteurTrames(Display* display, Window fenetre);
    ~CompteurTrames();
    CompteurTrames(const CompteurTrames&) = delete;
    CompteurTrames& operator=(const CompteurTrames&) = delete;

    // Takes the reports that have come, up to `plafond` frames in all, and
    // returns the frames so far.
    int lire(int plafond);
    // Waits up to `millisecondes` for the display to report again.
    void patienter(int millisecondes) const;

  private:
    Display* m_display;
    Damage m_damage = 0;
    int m_evenement = 0;
    int m_vues = 0;
};
} // namespace fenetre_x11

#endif

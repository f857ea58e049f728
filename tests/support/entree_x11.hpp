#ifndef ZORLANE_TESTS_ENTREE_X11_HPP
#define ZORLANE_TESTS_ENTREE_X11_HPP

#include <X11/Xlib.h>

// The one way the test drivers (the unit tests' window helpers, the pilot,
// the soak, the frame benchmark) hand input to a game window: X events sent
// to that window alone (XSendEvent), never through the shared pointer or
// keyboard, so that several games can take input on one display. Each call
// returns once the server has passed its events on.
namespace entree_x11
{
// A key press, by its X key name ("Up", "z", "Escape", "KP_Add"), followed by
// its release when `avecRelache`.
void touche(Display* display, Window fenetre, const char* nomTouche, bool avecRelache = true);
// A mouse-button press (ButtonPress) or release (ButtonRelease) at (x, y) in the window.
void bouton(Display* display, Window fenetre, int type, int x, int y, unsigned int numero = 1);
// A press and its release at (x, y).
void clic(Display* display, Window fenetre, int x, int y, unsigned int numero = 1);
// The keyboard focus going to another window, as a window manager tells it.
void perteFocus(Display* display, Window fenetre);
// The close request a window manager's close button sends: a WM_DELETE_WINDOW
// client message. Destroying the window instead is not a close request.
void demandeFermeture(Display* display, Window fenetre);
} // namespace entree_x11

#endif

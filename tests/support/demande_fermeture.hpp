#ifndef ZORLANE_TESTS_DEMANDE_FERMETURE_HPP
#define ZORLANE_TESTS_DEMANDE_FERMETURE_HPP

#include <X11/Xlib.h>

// Sends a window the close request that a window manager's close button sends:
// a WM_DELETE_WINDOW client message, then waits for the server to pass it on.
void envoyerDemandeFermeture(Display* display, Window fenetre);

#endif

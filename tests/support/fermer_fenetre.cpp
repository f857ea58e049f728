// Asks a window to close the way a window manager does when its close button
// is clicked: a WM_DELETE_WINDOW client message. Destroying the window instead
// (as `xdotool windowclose` does) is not a close request.
//
// Usage: fermer_fenetre WINDOW_ID (decimal or 0x hexadecimal)
// Exit code: 0 sent, 1 no display, 2 bad usage, 3 the window does not take
// close requests.

#include "entree_x11.hpp"
#include "fenetre_x11.hpp"

#include <cstdio>

namespace
{
bool accepteFermeture(Display* display, Window fenetre, Atom supprimer)
{
    Atom* protocoles = nullptr;
    int nombre = 0;
    if (!XGetWMProtocols(display, fenetre, &protocoles, &nombre))
        return false;
    bool trouve = false;
    for (int i = 0; i < nombre; ++i)
        trouve = trouve || protocoles[i] == supprimer;
    XFree(protocoles);
    return trouve;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    const auto id = fenetre_x11::lireFenetre(argv[1]);
    if (!id)
    {
        std::fprintf(stderr, "not a window id: %s\n", argv[1]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const Window fenetre = *id;
    if (!accepteFermeture(display, fenetre, XInternAtom(display, "WM_DELETE_WINDOW", False)))
    {
        std::fprintf(stderr, "window 0x%lx does not take WM_DELETE_WINDOW\n", fenetre);
        XCloseDisplay(display);
        return 3;
    }

    entree_x11::demandeFermeture(display, fenetre);
    XCloseDisplay(display);
    return 0;
}

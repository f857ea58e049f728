// Counts the frames a window draws over some seconds, told by the X Damage
// extension: what the game did with the processor time it had. A game kept
// waiting by a busy machine draws fewer frames and takes less time in all,
// but as much a frame; a thread of its spinning takes more a frame.
//
// Usage: trames WINDOW SECONDS
//   WINDOW   the window (decimal or 0x hexadecimal)
//   SECONDS  how long to count
// Prints the number of frames. Exit code: 0 counted; 2 bad usage, or no
// display with the Damage extension.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <poll.h>

namespace
{
// A window gone while counting ends nothing: the frames so far are the count.
int ignorerErreur(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: trames WINDOW SECONDS\n";
        return 2;
    }
    const Window fenetre = std::strtoul(argv[1], nullptr, 0);
    const double duree = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    int evenement = 0;
    int erreur = 0;
    if (fenetre == 0 || duree <= 0 || display == nullptr ||
        !XDamageQueryExtension(display, &evenement, &erreur))
    {
        std::cerr << "trames: bad usage, or no display with the Damage extension\n";
        return 2;
    }
    XSetErrorHandler(ignorerErreur);
    const Damage damage = XDamageCreate(display, fenetre, XDamageReportNonEmpty);
    XSync(display, False);
    XDamageSubtract(display, damage, 0, 0);
    XSync(display, False);

    // Each frame the game shows damages the window once; taking the damage
    // away at each report makes the next frame report again.
    const auto debut = std::chrono::steady_clock::now();
    long vues = 0;
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == evenement + XDamageNotify &&
                reinterpret_cast<XDamageNotifyEvent*>(&e)->damage == damage)
            {
                ++vues;
                XDamageSubtract(display, damage, 0, 0);
                XFlush(display);
            }
        }
        const double ecoule =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        if (ecoule >= duree)
            break;
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 5);
    }
    std::cout << vues << "\n";
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}

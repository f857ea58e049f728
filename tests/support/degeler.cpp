// Thaws a game that a test froze (SIGSTOP) and returns once its window has
// drawn some frames, counted with the X Damage extension, or after a time
// limit: a scenario that steps the game by thawing it for a moment learns
// that the game has really run its frames, rather than hoping that a fixed
// wait was long enough on a loaded machine.
//
// Usage: degeler PID WINDOW FRAMES SECONDS
//   PID      the frozen game
//   WINDOW   its window (decimal or 0x hexadecimal)
//   FRAMES   how many frames to wait for
//   SECONDS  the longest wait (the game runs on when it ends)
// Exit code: 0 the frames came, 1 the time ran out first (the display server
// does not always tell a window's damage under load), 2 bad usage or no display.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <signal.h>

namespace
{
int ignorerErreur(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: degeler PID WINDOW FRAMES SECONDS\n";
        return 2;
    }
    const pid_t pid = static_cast<pid_t>(std::strtol(argv[1], nullptr, 10));
    const Window fenetre = std::strtoul(argv[2], nullptr, 0);
    const int trames = std::atoi(argv[3]);
    const double limite = std::atof(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    int evenement = 0;
    int erreur = 0;
    if (pid <= 0 || fenetre == 0 || display == nullptr ||
        !XDamageQueryExtension(display, &evenement, &erreur))
    {
        std::cerr << "degeler: bad usage, or no display with the Damage extension\n";
        if (pid > 0)
            kill(pid, SIGCONT);
        return 2;
    }
    XSetErrorHandler(ignorerErreur);
    // Watched before the game runs again, so that its first frame counts.
    const Damage damage = XDamageCreate(display, fenetre, XDamageReportNonEmpty);
    XSync(display, False);
    XDamageSubtract(display, damage, 0, 0);
    XSync(display, False);
    kill(pid, SIGCONT);

    const auto debut = std::chrono::steady_clock::now();
    int vues = 0;
    while (vues < trames)
    {
        while (vues < trames && XPending(display) > 0)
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
        if (vues >= trames || ecoule >= limite)
            break;
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 5);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return vues >= trames ? 0 : 1;
}

// Thaws a game that a test froze (SIGSTOP) for a few frames, counted with the
// X Damage extension, and freezes it again: a scenario that steps the game
// this way learns that the game has really run its frames, rather than
// hoping that a fixed wait was long enough on a loaded machine.
//
// Usage: degeler PID WINDOW FRAMES SECONDS
//   PID      the frozen game
//   WINDOW   its window (decimal or 0x hexadecimal)
//   FRAMES   how many frames to wait for
//   SECONDS  the longest wait, from the thaw; it ends only once a frame has come
// The first frame is always waited for, up to LIMITE_PREMIERE_TRAME: a game that
// is due to step takes that step before it draws, so a scenario that thaws it
// to step it must not freeze it again before it has drawn once, however long
// a loaded machine keeps it waiting for a processor. The game is frozen
// again here, the moment the wait ends, so that no frame beyond it runs while
// the scenario gets round to it.
// Exit code: 0 the frames came; 1 the time ran out first, after at least one
// frame; 3 no frame at all within LIMITE_PREMIERE_TRAME; 2 bad usage or no
// display (the game is then left running).

#include "fenetre_x11.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <signal.h>

namespace
{
// Far beyond a frame's time, even for the sanitizer build under load.
constexpr double LIMITE_PREMIERE_TRAME = 10.0;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: degeler PID WINDOW FRAMES SECONDS\n";
        return 2;
    }
    const pid_t pid = static_cast<pid_t>(std::strtol(argv[1], nullptr, 10));
    const auto fenetre = fenetre_x11::lireFenetre(argv[2]);
    const int trames = std::atoi(argv[3]);
    const double limite = std::atof(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    if (pid <= 0 || !fenetre || display == nullptr ||
        !fenetre_x11::CompteurTrames::possible(display))
    {
        std::cerr << "degeler: bad usage, or no display with the Damage extension\n";
        if (pid > 0)
            kill(pid, SIGCONT);
        return 2;
    }
    int vues = 0;
    {
        // Watched before the game runs again, so that its first frame counts.
        fenetre_x11::CompteurTrames compteur(display, *fenetre);
        kill(pid, SIGCONT);
        const auto debut = std::chrono::steady_clock::now();
        for (;;)
        {
            vues = compteur.lire(trames);
            const double ecoule =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
            if (vues >= trames || ecoule >= (vues > 0 ? limite : LIMITE_PREMIERE_TRAME))
                break;
            compteur.patienter(5);
        }
        kill(pid, SIGSTOP);
    }
    if (vues == 0)
        std::cerr << "degeler: no frame drawn within " << LIMITE_PREMIERE_TRAME
                  << " s of the thaw\n";
    XCloseDisplay(display);
    return vues >= trames ? 0 : vues > 0 ? 1 : 3;
}

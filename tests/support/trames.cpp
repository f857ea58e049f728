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

#include "fenetre_x11.hpp"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: trames WINDOW SECONDS\n";
        return 2;
    }
    const auto fenetre = fenetre_x11::lireFenetre(argv[1]);
    const double duree = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!fenetre || duree <= 0 || display == nullptr ||
        !fenetre_x11::CompteurTrames::possible(display))
    {
        std::cerr << "trames: bad usage, or no display with the Damage extension\n";
        return 2;
    }
    long vues = 0;
    {
        fenetre_x11::CompteurTrames compteur(display, *fenetre);
        const auto debut = std::chrono::steady_clock::now();
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count() <
               duree)
        {
            vues = compteur.lire(INT_MAX);
            compteur.patienter(5);
        }
        vues = compteur.lire(INT_MAX);
    }
    std::cout << vues << "\n";
    XCloseDisplay(display);
    return 0;
}

#ifndef ZORLANE_TESTS_ECRAN_HPP
#define ZORLANE_TESTS_ECRAN_HPP

#include <SFML/Window/Keyboard.hpp>

// What the test drivers know of the game's screens beyond the game's own
// constants (the window's size, titles and button places, the steering keys
// and the step, which they read from the game). Written once here; the shell
// and Python drivers read the same values from the file that ecran_connu
// writes at build time (ZORLANE_ECRAN in their environment).
namespace ecran
{
// A rectangle of the window, in pixels: x, y of its top-left corner, then its size.
struct Boite
{
    int x;
    int y;
    int largeur;
    int hauteur;
};

// Where the frame-rate text may draw: left out of every screen comparison.
constexpr Boite TEXTE_FPS{680, 0, 120, 45};
// Where the score text may draw over the field, however large its figures:
// its second line ("COMBO : 1") reaches down to the 64th row.
constexpr Boite TEXTE_SCORE{0, 0, 420, 70};
// Where the statistics screen's six figures may draw: the score, the
// multiplier and the duration above, the pickups eaten, the transformations
// and the length below.
constexpr Boite FIGURES_STATISTIQUES_HAUT{385, 105, 365, 108};
constexpr Boite FIGURES_STATISTIQUES_BAS{455, 233, 295, 105};
// Where the text reader compares four of those figures with its drawings of
// them: score, multiplier, duration, length; each box holds its figure alone.
constexpr Boite LECTURE_STAT_SCORE{385, 105, 360, 45};
constexpr Boite LECTURE_STAT_MULTIPLICATEUR{385, 152, 360, 30};
constexpr Boite LECTURE_STAT_DUREE{385, 184, 360, 22};
constexpr Boite LECTURE_STAT_LONGUEUR{455, 300, 280, 32};

// A point of the window on no button and no text: a driver leaves the
// pointer there while it presses keys (without a window manager, keys go to
// the window under the pointer), and a click there does nothing but cut a
// fade short or close the statistics screen.
constexpr int NEUTRE_X = 20;
constexpr int NEUTRE_Y = 390;

// The X key name (keysym) of a key of the game's tables; nullptr for a key
// no driver sends.
const char* nomX(sf::Keyboard::Key touche);
// The X key names of the arrow and of the letter that the game's key table
// binds to a direction (Personnage::HAUT, ...).
const char* flecheDe(int direction);
const char* lettreDe(int direction);
// How many presses of the slower test key take a new game's snake to the
// slowest it can be, and of the faster one to the fastest: from the snake's
// speed bounds and the test keys' step.
int appuisPlusLent();
int appuisPlusVite();
} // namespace ecran

#endif

#ifndef ZORLANE_TESTS_ECRAN_HPP
#define ZORLANE_TESTS_ECRAN_HPP

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>
#include <vector>

// What the test drivers know of the game's screens beyond the game's own
// constants (the window's size, titles and button places, the steering keys
// and the step, which they read from the game), and what they work out from
// those. Written once here; the shell and Python drivers read the same values
// from the file that ecran_connu writes at build time (ZORLANE_ECRAN in their
// environment).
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

// Where a text of the game may draw, from where the game puts it (its
// top-left corner and character size) and its number of lines, however large
// its figures; within the window.
Boite texte(sf::Vector2f place, unsigned int taille, int lignes);
// Where the frame-rate text may draw: left out of every screen comparison.
Boite texteFps();
// Where the score text may draw over the field.
Boite texteScore();
// Where a figure of the statistics screen (Score::FIGURE_SCORE, ...) may
// draw; the box holds that figure alone, for the text reader to compare with
// its drawings of it.
Boite figureStatistique(int figure);
// Where the statistics screen's figures may draw: the score, the multiplier
// and the duration on the upper card, the pickups eaten, the transformations
// and the length on the lower one.
Boite figuresStatistiquesHaut();
Boite figuresStatistiquesBas();

// A picture of the game, named by the game's path ("data\\graphics\\..."), as
// a path within the data folder ("graphics/...").
std::string dansDonnees(const std::string& cheminJeu);

// The window point of a button's pixel nearest the centre of its picture,
// among the opaque ones (a click there presses the button) or the fully
// transparent ones (a click there misses it), for the picture standing at
// place (InfSystem::PLACE_HAUT, PLACE_BAS); none when the picture has no such
// pixel.
std::optional<sf::Vector2i> pointOpaque(const sf::Image& bouton, sf::Vector2f place);
std::optional<sf::Vector2i> pointTransparent(const sf::Image& bouton, sf::Vector2f place);
// Every opaque pixel of the button, as window points: a click on any of
// them presses it.
std::vector<sf::Vector2i> pointsOpaques(const sf::Image& bouton, sf::Vector2f place);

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

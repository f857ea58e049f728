#ifndef ZORLANE_TESTS_EVENEMENTS_X11_HPP
#define ZORLANE_TESTS_EVENEMENTS_X11_HPP

#include <SFML/Window.hpp>

// Real X events sent to a game window, as the window system delivers them: a
// key press, a mouse-button press or release, the close request of the window's
// close button and the keyboard focus going to another window. Xlib stays in its own unit: its
// macros clash with SFML names.
namespace evenements_x11
{
void touche(const sf::Window& fenetre, const char* nomTouche);
void appuiBouton(const sf::Window& fenetre, int x, int y, unsigned int bouton = 1);
void relacheBouton(const sf::Window& fenetre, int x, int y, unsigned int bouton = 1);
void demandeFermeture(const sf::Window& fenetre);
void perteFocus(const sf::Window& fenetre);
} // namespace evenements_x11

#endif

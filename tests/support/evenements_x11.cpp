#include "evenements_x11.hpp"

#include "entree_x11.hpp"

#include <memory>

namespace
{
Display* connexion()
{
    // Opened on the first call, reused by later ones and closed at program exit; a failed opening
    // stays null and is not retried.
    static std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr),
                                                               XCloseDisplay);
    return display.get();
}
} // namespace

namespace evenements_x11
{
void touche(const sf::Window& fenetre, const char* nomTouche)
{
    // A press alone: the tests count the events their window receives.
    entree_x11::touche(connexion(), fenetre.getNativeHandle(), nomTouche, false);
}

void appuiBouton(const sf::Window& fenetre, int x, int y, unsigned int numero)
{
    entree_x11::bouton(connexion(), fenetre.getNativeHandle(), ButtonPress, x, y, numero);
}

void relacheBouton(const sf::Window& fenetre, int x, int y, unsigned int numero)
{
    entree_x11::bouton(connexion(), fenetre.getNativeHandle(), ButtonRelease, x, y, numero);
}

void demandeFermeture(const sf::Window& fenetre)
{
    entree_x11::demandeFermeture(connexion(), fenetre.getNativeHandle());
}

void perteFocus(const sf::Window& fenetre)
{
    entree_x11::perteFocus(connexion(), fenetre.getNativeHandle());
}
} // namespace evenements_x11

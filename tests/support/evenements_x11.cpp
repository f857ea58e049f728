#include "evenements_x11.hpp"

#include "demande_fermeture.hpp"

#include <X11/Xlib.h>
#include <memory>

namespace
{
Display* connexion()
{
    static std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr),
                                                               XCloseDisplay);
    return display.get();
}

XEvent evenementPour(const sf::Window& fenetre, int type)
{
    XEvent e{};
    e.xany.type = type;
    e.xany.display = connexion();
    e.xany.window = fenetre.getSystemHandle();
    return e;
}

void envoyer(XEvent& e, long masque)
{
    XSendEvent(connexion(), e.xany.window, False, masque, &e);
    // The round trip makes sure the server has passed the event on.
    XSync(connexion(), False);
}

void envoyerBouton(const sf::Window& fenetre, int type, int x, int y, unsigned int bouton)
{
    XEvent e = evenementPour(fenetre, type);
    e.xbutton.root = DefaultRootWindow(connexion());
    e.xbutton.same_screen = True;
    e.xbutton.button = bouton;
    e.xbutton.x = x;
    e.xbutton.y = y;
    envoyer(e, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
}
} // namespace

namespace evenements_x11
{
void touche(const sf::Window& fenetre, const char* nomTouche)
{
    XEvent e = evenementPour(fenetre, KeyPress);
    e.xkey.root = DefaultRootWindow(connexion());
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(connexion(), XStringToKeysym(nomTouche));
    envoyer(e, KeyPressMask);
}

void appuiBouton(const sf::Window& fenetre, int x, int y, unsigned int numero)
{
    envoyerBouton(fenetre, ButtonPress, x, y, numero);
}

void relacheBouton(const sf::Window& fenetre, int x, int y, unsigned int numero)
{
    envoyerBouton(fenetre, ButtonRelease, x, y, numero);
}

void demandeFermeture(const sf::Window& fenetre)
{
    envoyerDemandeFermeture(connexion(), fenetre.getSystemHandle());
}

void perteFocus(const sf::Window& fenetre)
{
    XEvent e = evenementPour(fenetre, FocusOut);
    e.xfocus.mode = NotifyNormal;
    e.xfocus.detail = NotifyNonlinear;
    envoyer(e, FocusChangeMask);
}
} // namespace evenements_x11

/*
 * Fills in Xlib event structures and hands them to one window with XSendEvent. Each public
 * function starts from a zeroed event stamped with type, display and window, then adds the fields
 * its kind needs. XSendEvent only queues a request on the caller's connection, so each function
 * ends with XSync, once for a press and release pair.
 */
#include "entree_x11.hpp"

#include <initializer_list>

namespace
{
XEvent evenementPour(Display* display, Window fenetre, int type)
{
    XEvent e{};
    e.xany.type = type;
    e.xany.display = display;
    e.xany.window = fenetre;
    return e;
}

XButtonEvent boutonPour(Display* display, Window fenetre, int type, int x, int y,
                        unsigned int numero)
{
    XEvent e = evenementPour(display, fenetre, type);
    e.xbutton.root = DefaultRootWindow(display);
    e.xbutton.same_screen = True;
    e.xbutton.button = numero;
    e.xbutton.x = x;
    e.xbutton.y = y;
    return e.xbutton;
}

void envoyerBouton(Display* display, Window fenetre, XButtonEvent b)
{
    // XSendEvent takes a whole XEvent, a larger union than the button event alone.
    XEvent e{};
    e.xbutton = b;
    XSendEvent(display, fenetre, False, b.type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               &e);
}
} // namespace

namespace entree_x11
{
void touche(Display* display, Window fenetre, const char* nomTouche, bool avecRelache)
{
    XEvent e = evenementPour(display, fenetre, KeyPress);
    e.xkey.root = DefaultRootWindow(display);
    e.xkey.same_screen = True;
    // A keycode stands for a key, not a symbol, and the modifier state stays zero.
    e.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym(nomTouche));
    XSendEvent(display, fenetre, False, KeyPressMask, &e);
    if (avecRelache)
    {
        // The type field is shared across the union, so the same event, keycode included, becomes
        // the release.
        e.xkey.type = KeyRelease;
        XSendEvent(display, fenetre, False, KeyReleaseMask, &e);
    }
    // The round trip makes sure the server has passed the events on.
    XSync(display, False);
}

void bouton(Display* display, Window fenetre, int type, int x, int y, unsigned int numero)
{
    envoyerBouton(display, fenetre, boutonPour(display, fenetre, type, x, y, numero));
    XSync(display, False);
}

void clic(Display* display, Window fenetre, int x, int y, unsigned int numero)
{
    for (int type : {ButtonPress, ButtonRelease})
        envoyerBouton(display, fenetre, boutonPour(display, fenetre, type, x, y, numero));
    XSync(display, False);
}

void perteFocus(Display* display, Window fenetre)
{
    XEvent e = evenementPour(display, fenetre, FocusOut);
    e.xfocus.mode = NotifyNormal;
    e.xfocus.detail = NotifyNonlinear;
    XSendEvent(display, fenetre, False, FocusChangeMask, &e);
    XSync(display, False);
}

void demandeFermeture(Display* display, Window fenetre)
{
    XEvent message = evenementPour(display, fenetre, ClientMessage);
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty mask the server delivers the event to the client that created the window,
    // whatever events it selected.
    XSendEvent(display, fenetre, False, NoEventMask, &message);
    XSync(display, False);
}
} // namespace entree_x11

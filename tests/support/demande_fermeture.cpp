/*
 * Fills in a client message by hand and sends it over the caller's connection, which stays open.
 */
#include "demande_fermeture.hpp"

void envoyerDemandeFermeture(Display* display, Window fenetre)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.display = display;
    message.xclient.window = fenetre;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty mask, the event goes to the client that created the window.
    XSendEvent(display, fenetre, False, NoEventMask, &message);
    XSync(display, False);
}

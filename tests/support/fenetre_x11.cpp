#include "fenetre_x11.hpp"

#include <cerrno>
#include <cstdlib>
#include <poll.h>

namespace fenetre_x11
{
namespace
{
int ignorerErreur(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

std::optional<Window> lireFenetre(const char* texte)
{
    char* fin = nullptr;
    errno = 0;
    const unsigned long id = std::strtoul(texte, &fin, 0);
    if (errno != 0 || fin == texte || *fin != '\0' || id == 0)
        return std::nullopt;
    return static_cast<Window>(id);
}

bool CompteurTrames::possible(Display* display)
{
    int evenement = 0;
    int erreur = 0;
    return XDamageQueryExtension(display, &evenement, &erreur);
}

CompteurTrames::CompteurTrames(Display* display, Window fenetre) : m_display(display)
{
    XSetErrorHandler(ignorerErreur);
    m_damage = XDamageCreate(display, fenetre, XDamageReportNonEmpty);
    int erreur = 0;
    XDamageQueryExtension(display, &m_evenement, &erreur);
    XSync(display, False);
    // What the window showed before counts for nothing.
    XDamageSubtract(display, m_damage, 0, 0);
    XSync(display, False);
}

CompteurTrames::~CompteurTrames()
{
    XDamageDestroy(m_display, m_damage);
}

int CompteurTrames::lire(int plafond)
{
    while (m_vues < plafond && XPending(m_display) > 0)
    {
        XEvent e;
        XNextEvent(m_display, &e);
        if (e.type == m_evenement + XDamageNotify &&
            reinterpret_cast<XDamageNotifyEvent*>(&e)->damage == m_damage)
        {
            ++m_vues;
            XDamageSubtract(m_display, m_damage, 0, 0);
            XFlush(m_display);
        }
    }
    return m_vues;
}

void CompteurTrames::patienter(int millisecondes) const
{
    pollfd p{ConnectionNumber(m_display), POLLIN, 0};
    poll(&p, 1, millisecondes);
}
} // namespace fenetre_x11

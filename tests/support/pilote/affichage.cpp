#include "affichage.hpp"

#include "entree_x11.hpp"
#include "plateforme.hpp"
#include "temps.hpp"

#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <cstdint>
#include <poll.h>
#include <stdexcept>
#include <string>

namespace pilote
{
namespace
{
// Xlib's default handler ends the whole process on such an error. With this one the failed call
// returns zero or null, which the callers test.
int ignorerErreur(Display*, XErrorEvent*)
{
    // The game's windows come and go at any moment: a request about one
    // that is gone fails, and that is no news.
    return 0;
}
} // namespace

Affichage::Affichage(pid_t pid, TempsJeu& temps) : m_pid(pid), m_temps(temps)
{
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr)
        throw std::runtime_error("cannot open the X display");
    XSetErrorHandler(ignorerErreur);
    int erreur = 0;
    // The server assigns the number of the extension's first event at run time, so it is kept here
    // for attendreTrames to recognise damage events by.
    if (!XDamageQueryExtension(m_display, &m_evenementDamage, &erreur))
        throw std::runtime_error("the X display has no Damage extension");
    int evenement = 0;
    if (!XResQueryExtension(m_display, &evenement, &erreur))
        throw std::runtime_error("the X display has no X-Resource extension");
}

Affichage::~Affichage()
{
    // Closing the connection also makes the server free the Damage objects still listed in
    // m_damages.
    XCloseDisplay(m_display);
}

Window Affichage::fenetre() const
{
    Window racine, parent, *enfants = nullptr;
    unsigned int nombre = 0;
    Window trouvee = 0;
    // Only the root's direct children are listed, so a window that a window manager had put inside
    // a frame would not be found.
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &racine, &parent, &enfants, &nombre))
        return 0;
    // Bottom to top: the last one found is the newest. The window
    // library also makes small windows of its own for its drawing
    // contexts, now and then; they are not the game's.
    for (unsigned int i = 0; i < nombre; ++i)
        if (pidDe(enfants[i]) == m_pid && fenetreDeJeu(enfants[i]))
            trouvee = enfants[i];
    if (enfants != nullptr)
        XFree(enfants);
    return trouvee;
}

std::string Affichage::titre(Window w) const
{
    char* nom = nullptr;
    std::string t;
    if (XFetchName(m_display, w, &nom) && nom != nullptr)
    {
        t = nom;
        XFree(nom);
    }
    return t;
}

std::string Affichage::decrireFenetres() const
{
    Window racine, parent, *enfants = nullptr;
    unsigned int nombre = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &racine, &parent, &enfants, &nombre))
        return "the display's windows cannot be read";
    std::string texte;
    for (unsigned int i = 0; i < nombre; ++i)
    {
        XWindowAttributes attributs;
        if (pidDe(enfants[i]) != m_pid || !XGetWindowAttributes(m_display, enfants[i], &attributs))
            continue;
        // "none" stays when the window has no class at all, while an empty text means that the
        // class is set but blank.
        XClassHint classe{nullptr, nullptr};
        std::string nomClasse = "none";
        if (XGetClassHint(m_display, enfants[i], &classe))
        {
            nomClasse = classe.res_class != nullptr ? classe.res_class : "";
            XFree(classe.res_name);
            XFree(classe.res_class);
        }
        // Indexed by map_state: IsUnmapped is 0, IsUnviewable 1 and IsViewable 2.
        static const char* const ETATS[] = {"unmapped", "unviewable", "viewable"};
        texte += (texte.empty() ? "" : "; ") + std::string("'") + titre(enfants[i]) + "' " +
                 std::to_string(attributs.width) + "x" + std::to_string(attributs.height) + " " +
                 (attributs.map_state >= 0 && attributs.map_state <= 2 ? ETATS[attributs.map_state]
                                                                       : "?") +
                 ", class " + nomClasse;
    }
    if (enfants != nullptr)
        XFree(enfants);
    return texte.empty() ? "no window at all" : texte;
}

bool Affichage::existe(Window w) const
{
    XWindowAttributes attributs;
    // A hidden window counts as gone too, which also ends a wait in attendreTrames.
    return XGetWindowAttributes(m_display, w, &attributs) && attributs.map_state == IsViewable;
}

bool Affichage::capturer(Window w, Echantillon& e) const
{
    XImage* image = XGetImage(m_display, w, 0, 0, LARGEUR, HAUTEUR, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const auto canal = [](unsigned long pixel, unsigned long masque)
    {
        int decalage = 0;
        while (masque != 0 && (masque & 1) == 0)
        {
            masque >>= 1;
            ++decalage;
        }
        return static_cast<std::uint8_t>((pixel >> decalage) & masque);
    };
    e.pixels.clear();
    for (int y = 0; y < HAUTEUR; y += PAS_ECHANTILLON)
        for (int x = 0; x < LARGEUR; x += PAS_ECHANTILLON)
        {
            const unsigned long p = XGetPixel(image, x, y);
            e.pixels.emplace_back(canal(p, image->red_mask), canal(p, image->green_mask),
                                  canal(p, image->blue_mask));
        }
    XDestroyImage(image);
    return true;
}

void Affichage::touche(Window w, const std::string& nomTouche)
{
    entree_x11::touche(m_display, w, nomTouche.c_str());
}

void Affichage::clic(Window w, sf::Vector2i p, unsigned int bouton)
{
    entree_x11::clic(m_display, w, p.x, p.y, bouton);
}

void Affichage::demandeFermeture(Window w)
{
    entree_x11::demandeFermeture(m_display, w);
}

bool Affichage::attendreTrames(Window w, int n)
{
    const Damage damage = damagePour(w);
    // The Damage object reports only the change from empty to damaged, so it must be emptied here
    // and after each event, or no further event would come.
    XDamageSubtract(m_display, damage, 0, 0);
    XSync(m_display, False);
    const double debut = m_temps.maintenant();
    // For 3 frames the limit is 0.25 + 0.15 = 0.4 s of the game's time.
    const double delai = 0.25 + n * 0.05;
    int vues = 0;
    while (vues < n)
    {
        while (XPending(m_display) > 0)
        {
            XEvent e;
            XNextEvent(m_display, &e);
            if (e.type != m_evenementDamage + XDamageNotify)
                continue;
            // Events for another window's Damage object are taken off the queue and dropped.
            if (reinterpret_cast<XDamageNotifyEvent*>(&e)->damage != damage)
                continue;
            ++vues;
            XDamageSubtract(m_display, damage, 0, 0);
        }
        if (vues >= n)
            break;
        if (!existe(w))
            return false;
        // The object is destroyed and forgotten, so that the next call makes a new one through
        // damagePour. The result is still true, though fewer than n frames were counted.
        if (m_temps.depuis(debut) > delai)
        {
            XDamageDestroy(m_display, damage);
            m_damages.erase(w);
            ++m_attentesSansDamage;
            break;
        }
        // Sleeps until the server sends something, but 10 ms at most, so that the window and the
        // time limit are checked again even when nothing arrives.
        pollfd p{ConnectionNumber(m_display), POLLIN, 0};
        poll(&p, 1, 10);
    }
    // Sends the last subtract or destroy request now, as it could otherwise sit in Xlib's buffer
    // until a later call.
    XFlush(m_display);
    return true;
}

// The process of the X client that made window w: the window library
// sets no _NET_WM_PID, so the server is asked (X-Resource extension).
pid_t Affichage::pidDe(Window w) const
{
    XResClientIdSpec demande{w, XRES_CLIENT_ID_PID_MASK};
    long nombre = 0;
    XResClientIdValue* valeurs = nullptr;
    pid_t pid = -1;
    // On failure, or when no process id is among the answers, the result is -1, which matches no
    // real process.
    if (XResQueryClientIds(m_display, 1, &demande, &nombre, &valeurs) != Success)
        return pid;
    for (long i = 0; i < nombre; ++i)
        if (XResGetClientIdType(&valeurs[i]) == XRES_CLIENT_ID_PID)
            pid = XResGetClientPid(&valeurs[i]);
    XResClientIdsDestroy(nombre, valeurs);
    return pid;
}

bool Affichage::fenetreDeJeu(Window w) const
{
    XWindowAttributes attributs;
    if (!XGetWindowAttributes(m_display, w, &attributs) || attributs.map_state != IsViewable ||
        attributs.width != LARGEUR || attributs.height != HAUTEUR)
        return false;
    // The game shows each new window for a moment before it gives it its
    // class, then hides it and shows it again: the window is its own once
    // it carries the game's class.
    XClassHint classe{nullptr, nullptr};
    if (!XGetClassHint(m_display, w, &classe))
        return false;
    // The comparison copies the class name, so both strings can be freed right after it.
    const bool sienne =
        classe.res_class != nullptr && std::string(classe.res_class) == Plateforme::CLASSE_FENETRE;
    XFree(classe.res_name);
    XFree(classe.res_class);
    return sienne;
}

Damage Affichage::damagePour(Window w)
{
    const auto trouve = m_damages.find(w);
    if (trouve != m_damages.end())
        return trouve->second;
    // Freed by the server with its window.
    const Damage d = XDamageCreate(m_display, w, XDamageReportNonEmpty);
    m_damages[w] = d;
    return d;
}
} // namespace pilote

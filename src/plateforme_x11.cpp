// The game's answers on Linux and the other X11 systems.
#include "plateforme.hpp"

#include <SFML/System/Err.hpp>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The game's own connection to the display. It stays open for the whole run:
// a display server that resets when its last client leaves (Xvfb does) would
// refuse the window library's connection that comes right after the check.
std::unique_ptr<Display, int (*)(Display*)>& connexionX()
{
    static std::unique_ptr<Display, int (*)(Display*)> ecran(nullptr, XCloseDisplay);
    return ecran;
}

// The tests make windows without asking ecranDisponible first.
Display* connexion()
{
    if (!connexionX())
        connexionX().reset(XOpenDisplay(nullptr));
    return connexionX().get();
}

std::string nomEcran()
{
    const char* nom = std::getenv("DISPLAY");
    return nom != nullptr ? nom : "";
}

// Whether the screen offers an OpenGL picture format at its own depth: the
// window library picks among those, and a window of another depth than the
// screen's is refused.
bool visuelOpenGL(Display* ecran)
{
    XVisualInfo modele{};
    modele.screen = DefaultScreen(ecran);
    modele.depth = DefaultDepth(ecran, modele.screen);
    int n = 0;
    std::unique_ptr<XVisualInfo, int (*)(void*)> visuels(
        XGetVisualInfo(ecran, VisualScreenMask | VisualDepthMask, &modele, &n), XFree);
    for (int i = 0; i < n; ++i)
    {
        int opengl = 0;
        int rgba = 0;
        if (glXGetConfig(ecran, &visuels.get()[i], GLX_USE_GL, &opengl) == 0 && opengl &&
            glXGetConfig(ecran, &visuels.get()[i], GLX_RGBA, &rgba) == 0 && rgba)
            return true;
    }
    return false;
}

// libasound, which the audio library loads when no sound server answers,
// writes its errors straight to stderr through a handler of its own: with no
// sound card, a line for each configuration it tries. Its handler is replaced
// by one that writes the same line to the libraries' error stream, where the
// game holds back what concerns a cause it tells itself. The handler is set
// in the library the audio library will find already loaded.
using GestionnaireAlsa = void (*)(const char* fichier, int ligne, const char* fonction, int erreur,
                                  const char* format, ...);
using PoserGestionnaireAlsa = int (*)(GestionnaireAlsa);
using ErreurAlsa = const char* (*)(int);

ErreurAlsa& texteErreurAlsa()
{
    static ErreurAlsa texte = nullptr;
    return texte;
}

void lignesAlsa(const char* fichier, int ligne, const char* fonction, int erreur,
                const char* format, ...)
{
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    std::string texte = std::string("ALSA lib ") + (fichier != nullptr ? fichier : "") + ":" +
                        std::to_string(ligne) + ":(" + (fonction != nullptr ? fonction : "") +
                        ") " + message;
    if (erreur != 0 && texteErreurAlsa() != nullptr)
        texte += std::string(": ") + texteErreurAlsa()(erreur);
    sf::err() << texte << std::endl;
}

void detournerLignesAlsa()
{
    // Loaded for good: the handler must outlive every use of the library.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr)
        return;
    auto poser = reinterpret_cast<PoserGestionnaireAlsa>(dlsym(alsa, "snd_lib_error_set_handler"));
    texteErreurAlsa() = reinterpret_cast<ErreurAlsa>(dlsym(alsa, "snd_strerror"));
    if (poser != nullptr)
        poser(lignesAlsa);
}

// Whether something takes connections on the local socket at chemin.
bool prendDesConnexions(const std::string& chemin)
{
    sockaddr_un adresse{};
    if (chemin.empty() || chemin.size() >= sizeof adresse.sun_path)
        return false;
    const int prise = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (prise < 0)
        return true;
    adresse.sun_family = AF_UNIX;
    chemin.copy(adresse.sun_path, chemin.size());
    const bool accepte =
        connect(prise, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    close(prise);
    return accepte;
}

// The sockets where the sound server the audio library asks first would take
// its clients: PulseAudio's, which PipeWire serves too. PULSE_SERVER, where
// set, names them (a list; a server over the network counts as unknown).
// Empty when one cannot be told from here.
std::vector<std::string> prisesServeurSon(bool& inconnu)
{
    std::vector<std::string> prises;
    inconnu = false;
    if (const char* serveurs = std::getenv("PULSE_SERVER"))
    {
        std::istringstream liste(serveurs);
        std::string serveur;
        while (liste >> serveur)
        {
            // "{machine}" before an address limits it to one machine.
            if (serveur.front() == '{' && serveur.find('}') != std::string::npos)
                serveur.erase(0, serveur.find('}') + 1);
            if (serveur.rfind("unix:", 0) == 0)
                prises.push_back(serveur.substr(5));
            else if (!serveur.empty() && serveur.front() == '/')
                prises.push_back(serveur);
            else
                inconnu = true;
        }
        return prises;
    }
    const char* execution = std::getenv("XDG_RUNTIME_DIR");
    const std::string dossier = execution != nullptr && *execution != '\0'
                                    ? std::string(execution)
                                    : "/run/user/" + std::to_string(getuid());
    prises.push_back(dossier + "/pulse/native");
    return prises;
}

// Whether ALSA lists a sound card; a machine without a server plays through
// it. Read into the stack: the question comes once a second.
bool carteSon()
{
    const int fichier = open("/proc/asound/cards", O_RDONLY | O_CLOEXEC);
    if (fichier < 0)
        return false;
    char debut[64] = {};
    const ssize_t lu = read(fichier, debut, sizeof debut - 1);
    close(fichier);
    return lu > 0 && std::strstr(debut, "no soundcards") == nullptr;
}

const char* const AIDE_OPENGL = ": start the game on a display with OpenGL (a desktop session "
                                "with a 24-bit screen, or xvfb-run)\n";
} // namespace

// X window managers read WM_CLASS when they take a window in, and docks
// group windows by it from then on.
const bool Plateforme::HABILLER_AVANT_PRISE = true;

void Plateforme::preparer()
{
    detournerLignesAlsa();
    preparerSon();
}

bool Plateforme::appareilSystemePeutRevenir()
{
    // The sockets do not change during a run: told once.
    static bool inconnu = false;
    static const std::vector<std::string> prises = prisesServeurSon(inconnu);
    for (const std::string& prise : prises)
        if (prendDesConnexions(prise))
            return true;
    return inconnu || carteSon();
}

bool Plateforme::ecranDisponible()
{
    // Opening the display, not just reading DISPLAY, also catches a display
    // that is named but gone, such as a closed session's.
    connexionX().reset(XOpenDisplay(nullptr));
    Display* ecran = connexionX().get();
    if (ecran == nullptr)
    {
        const std::string nom = nomEcran();
        std::cerr << "zorlane: no X display to open a window on ("
                  << (!nom.empty() ? "cannot reach DISPLAY=" + nom
                                   : std::string("DISPLAY is not set"))
                  << "): start the game from a desktop session, or under a virtual display with "
                     "xvfb-run\n";
        return false;
    }
    int erreur = 0;
    int evenement = 0;
    if (!glXQueryExtension(ecran, &erreur, &evenement))
    {
        std::cerr << "zorlane: the X display " << nomEcran()
                  << " offers no OpenGL (no GLX extension)" << AIDE_OPENGL;
        return false;
    }
    if (!visuelOpenGL(ecran))
    {
        std::cerr << "zorlane: the X display " << nomEcran() << " offers no OpenGL at its depth of "
                  << DefaultDepth(ecran, DefaultScreen(ecran)) << " bits" << AIDE_OPENGL;
        return false;
    }
    return true;
}

bool Plateforme::synchroVerticaleReglable()
{
    Display* ecran = connexion();
    if (ecran == nullptr)
        return true;
    const char* extensions = glXQueryExtensionsString(ecran, DefaultScreen(ecran));
    if (extensions == nullptr)
        return false;
    // The window library sets the swap interval through any of these.
    for (const char* nom :
         {"GLX_EXT_swap_control", "GLX_MESA_swap_control", "GLX_SGI_swap_control"})
    {
        const std::size_t n = std::strlen(nom);
        for (const char* p = std::strstr(extensions, nom); p != nullptr;
             p = std::strstr(p + n, nom))
            if ((p == extensions || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
                return true;
    }
    return false;
}

void Plateforme::nommerFenetre(sf::WindowHandle fenetre)
{
    Display* ecran = connexion();
    if (ecran == nullptr)
        return;
    // The window library names the class after the title, which changes
    // between the incarnations; docks group windows by this name.
    std::string nom = CLASSE_FENETRE;
    XClassHint classe;
    classe.res_name = nom.data();
    classe.res_class = nom.data();
    XSetClassHint(ecran, fenetre, &classe);
    // This is another connection than the window library's, and the server
    // orders requests only within one: the class must be in place before the
    // library's own connection shows the window again, or the window manager
    // may take it in under the old one.
    XSync(ecran, False);
}

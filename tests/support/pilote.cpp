// Plays the real game from the outside, as a player would: starts it, finds
// its windows on the X display, sends them key presses, clicks and close
// requests, looks at what they show and tells how the game ended.
//
// Every input is sent to one window (XSendEvent), never through the shared
// pointer or keyboard focus, so several runs can share one display. After an
// input the pilot waits until the game has drawn a few frames (counted with
// the X Damage extension): what the screen shows then answers that input, on
// a fast machine as on a loaded one.
//
// Usage: pilote SCENARIO [OPTIONS] -- GAME [ARGUMENTS...]
//   partie                 a short game: intro cut short, start, test keys, pause, a game
//                          lost against a wall, its statistics, another game left through the
//                          pause menu, quit, outro cut short
//   tempete SECONDS SEED   random input for SECONDS, every state reached, then a close request;
//                          SEED "hasard" draws one (it is printed either way)
//   fermer STATE           a close request in STATE: menu, jeu, pause, gameover,
//                          statistiques or outro
// Options:
//   --donnees DIR       the intact asset folder whose pictures tell the screens apart and
//                       place the buttons (default: data)
//   --delai SECONDS     the longest the game may run before it counts as hung (default 60)
//   --coupe echap|clic  how the intro and the outro are cut short (default echap)
//   --surveiller FILE   also tells whether the game opened FILE
//   --trace             prints every input and every screen seen
// The game runs in the current directory. Exit code: 0 when the game ended by
// itself with exit code 0, in time, with little on stderr, and the scenario's
// checks held; 1 otherwise; 2 on bad usage.

#include "InfSystem.hpp"
#include "ecran.hpp"
#include "entree_x11.hpp"
#include "map.hpp"
#include "personnage.hpp"

#include <SFML/Graphics/Image.hpp>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <mutex>
#include <poll.h>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Horloge = std::chrono::steady_clock;

double secondesDepuis(Horloge::time_point debut)
{
    return std::chrono::duration<double>(Horloge::now() - debut).count();
}

const int LARGEUR = Map::LARGEUR;
const int HAUTEUR = Map::HAUTEUR;

// Frames drawn after an input before the screen is taken to answer it: the
// frame being drawn when the input arrived may not have seen it.
const int TRAMES_REPONSE = 3;
// What a game may write on stderr in a whole run: the window and audio
// libraries' complaints about broken files, a few lines each.
const std::size_t LIMITE_SORTIE = 64 * 1024;
// Past this the game is flooding stderr: it is stopped rather than left to fill a disk.
const std::size_t PLAFOND_SORTIE = 4 * 1024 * 1024;

// ----------------------------------------------------------------- the game

// The game as a child process: its stderr is read (counted, the start kept)
// by a thread of its own so that it can never block on a full pipe.
class Processus
{
  public:
    explicit Processus(const std::vector<std::string>& commande)
    {
        int tube[2];
        if (pipe2(tube, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0)
        {
            const int nul = open("/dev/null", O_RDWR);
            dup2(nul, 0);
            dup2(nul, 1);
            dup2(tube[1], 2);
            std::vector<char*> argv;
            for (const std::string& a : commande)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            std::perror(argv[0]);
            _exit(127);
        }
        close(tube[1]);
        m_lecteur = std::thread([this, fd = tube[0]] { lire(fd); });
    }
    ~Processus()
    {
        if (enCours())
            tuer();
        m_lecteur.join();
    }
    Processus(const Processus&) = delete;
    Processus& operator=(const Processus&) = delete;

    pid_t pid() const
    {
        return m_pid;
    }

    bool enCours()
    {
        if (m_fini)
            return false;
        int statut = 0;
        if (waitpid(m_pid, &statut, WNOHANG) != m_pid)
            return true;
        m_fini = true;
        m_code = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
        return false;
    }

    // Waits up to delai seconds for the game to end.
    bool attendreFin(double delai)
    {
        const auto debut = Horloge::now();
        while (enCours())
        {
            if (secondesDepuis(debut) > delai)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void tuer()
    {
        kill(m_pid, SIGKILL);
        while (enCours())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    int code() const
    {
        return m_code;
    }
    std::size_t octetsErreur() const
    {
        return m_octets;
    }
    bool inonde() const
    {
        return m_octets > PLAFOND_SORTIE;
    }
    std::string debutErreur()
    {
        std::lock_guard<std::mutex> verrou(m_mutex);
        return m_debut;
    }

  private:
    void lire(int fd)
    {
        char tampon[4096];
        ssize_t n;
        while ((n = read(fd, tampon, sizeof tampon)) > 0)
        {
            {
                std::lock_guard<std::mutex> verrou(m_mutex);
                if (m_debut.size() < 4096)
                    m_debut.append(tampon, std::min<std::size_t>(static_cast<std::size_t>(n),
                                                                 4096 - m_debut.size()));
            }
            m_octets += static_cast<std::size_t>(n);
            if (m_octets > PLAFOND_SORTIE)
                kill(m_pid, SIGKILL);
        }
        close(fd);
    }

    pid_t m_pid = -1;
    bool m_fini = false;
    int m_code = -1;
    std::thread m_lecteur;
    std::atomic<std::size_t> m_octets{0};
    std::mutex m_mutex;
    std::string m_debut;
};

// Whether the game opened one file, from the kernel's file events.
class Surveillance
{
  public:
    explicit Surveillance(const std::string& fichier)
        : m_fd(fichier.empty() ? -1 : inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && inotify_add_watch(m_fd, fichier.c_str(), IN_OPEN) < 0)
        {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~Surveillance()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Surveillance(const Surveillance&) = delete;
    Surveillance& operator=(const Surveillance&) = delete;

    bool active() const
    {
        return m_fd >= 0;
    }
    bool ouvert()
    {
        alignas(inotify_event) char tampon[4096];
        while (m_fd >= 0 && read(m_fd, tampon, sizeof tampon) > 0)
            m_ouvert = true;
        return m_ouvert;
    }

  private:
    int m_fd;
    bool m_ouvert = false;
};

// ------------------------------------------------------------------ screens

// The screens the game shows, told apart by comparing a sample of the
// window's pixels with the game's own pictures.
enum class Etat
{
    inconnu,
    menu,
    jeu,
    pause,
    gameover,
    statistiques,
    outro,
};
const char* const NOMS_ETATS[] = {"unknown",           "menu",       "play", "pause",
                                  "game-over picture", "statistics", "outro"};
const char* nom(Etat e)
{
    return NOMS_ETATS[static_cast<int>(e)];
}

// One pixel in PAS_ECHANTILLON each way is looked at.
const int PAS_ECHANTILLON = 4;
const int TOLERANCE = 16;

// Parts of the window that change while a screen shows: the frame-rate text,
// and on the statistics screen the figures.
bool dansTexteFPS(int x, int y)
{
    return x >= 680 && y < 44;
}
bool dansFiguresStatistiques(int x, int y)
{
    return x >= 380 && y >= 100 && y < 345;
}

struct Echantillon
{
    std::vector<sf::Color> pixels;
};

// The picture over black, as the game draws it at (x, y).
void poser(sf::Image& ecran, const sf::Image& image, const sf::Vector2f& place)
{
    ecran.copy(image, static_cast<unsigned>(place.x), static_cast<unsigned>(place.y), sf::IntRect(),
               true);
}

Echantillon echantillonner(const sf::Image& image)
{
    Echantillon e;
    for (int y = 0; y < HAUTEUR; y += PAS_ECHANTILLON)
        for (int x = 0; x < LARGEUR; x += PAS_ECHANTILLON)
            e.pixels.push_back(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    return e;
}

bool proche(int a, int b)
{
    return std::abs(a - b) <= TOLERANCE;
}

class Reperes
{
  public:
    explicit Reperes(const std::string& donnees)
    {
        const std::string fenetre = donnees + "/graphics/window/";
        const auto lire = [&](const std::string& chemin)
        {
            sf::Image image;
            if (!image.loadFromFile(chemin))
                throw std::runtime_error("cannot read " + chemin);
            return image;
        };
        const auto ecran = [&](const char* fond, const char* haut, const char* bas)
        {
            sf::Image e;
            e.create(LARGEUR, HAUTEUR, sf::Color::Black);
            poser(e, lire(fenetre + fond), {0.f, 0.f});
            if (haut != nullptr)
            {
                poser(e, lire(fenetre + haut), InfSystem::PLACE_HAUT);
                poser(e, lire(fenetre + bas), InfSystem::PLACE_BAS);
            }
            return echantillonner(e);
        };
        m_menu = ecran("background.png", "commencer.png", "quitter.png");
        m_pause = ecran("menu.png", "continuer.png", "retourmenu.png");
        m_statistiques = ecran("stats.png", nullptr, nullptr);
        m_gameover = ecran("gameover.png", nullptr, nullptr);
        sf::Image champ;
        champ.create(LARGEUR, HAUTEUR, sf::Color::Black);
        poser(champ, lire(donnees + "/graphics/map/background.png"), {0.f, 0.f});
        m_champ = echantillonner(champ);

        m_commencer = pointsOpaques(lire(fenetre + "commencer.png"), InfSystem::PLACE_HAUT);
        m_continuer = pointsOpaques(lire(fenetre + "continuer.png"), InfSystem::PLACE_HAUT);
        m_retour = pointsOpaques(lire(fenetre + "retourmenu.png"), InfSystem::PLACE_BAS);
        const sf::Vector2u bas = lire(fenetre + "quitter.png").getSize();
        const sf::Vector2u bas2 = lire(fenetre + "retourmenu.png").getSize();
        m_rectangleBas = sf::IntRect(
            static_cast<int>(InfSystem::PLACE_BAS.x), static_cast<int>(InfSystem::PLACE_BAS.y),
            static_cast<int>(std::max(bas.x, bas2.x)), static_cast<int>(std::max(bas.y, bas2.y)));
        if (m_commencer.empty() || m_continuer.empty() || m_retour.empty())
            throw std::runtime_error("a menu button has no opaque pixel");
    }

    Etat classer(const Echantillon& capture) const
    {
        if (part(capture, m_menu) > 0.97)
            return Etat::menu;
        if (part(capture, m_pause) > 0.97)
            return Etat::pause;
        if (part(capture, m_statistiques, dansFiguresStatistiques) > 0.97)
            return Etat::statistiques;
        if (fondu(capture, m_gameover))
            return Etat::gameover;
        // The snake, the pickups and the texts cover part of the backdrop.
        if (part(capture, m_champ) > 0.5)
            return Etat::jeu;
        return Etat::inconnu;
    }

    // The opaque pixels of each button, in window coordinates.
    const std::vector<sf::Vector2i>& commencer() const
    {
        return m_commencer;
    }
    const std::vector<sf::Vector2i>& continuer() const
    {
        return m_continuer;
    }
    const std::vector<sf::Vector2i>& retour() const
    {
        return m_retour;
    }
    // Where the lower buttons lie: quit in the start menu, back to the menu in the pause menu.
    bool dansBoutonBas(sf::Vector2i p) const
    {
        return m_rectangleBas.contains(p);
    }

    // The opaque pixel nearest a button's centre.
    static sf::Vector2i centre(const std::vector<sf::Vector2i>& points)
    {
        sf::Vector2i somme;
        for (const sf::Vector2i& p : points)
            somme += p;
        const sf::Vector2i milieu(somme.x / static_cast<int>(points.size()),
                                  somme.y / static_cast<int>(points.size()));
        const auto distance = [&](const sf::Vector2i& p)
        { return (p.x - milieu.x) * (p.x - milieu.x) + (p.y - milieu.y) * (p.y - milieu.y); };
        return *std::min_element(points.begin(), points.end(),
                                 [&](const sf::Vector2i& a, const sf::Vector2i& b)
                                 { return distance(a) < distance(b); });
    }

  private:
    static std::vector<sf::Vector2i> pointsOpaques(const sf::Image& image, sf::Vector2f place)
    {
        std::vector<sf::Vector2i> points;
        for (unsigned int y = 0; y < image.getSize().y; ++y)
            for (unsigned int x = 0; x < image.getSize().x; ++x)
                if (image.getPixel(x, y).a == 255)
                    points.emplace_back(static_cast<int>(place.x) + static_cast<int>(x),
                                        static_cast<int>(place.y) + static_cast<int>(y));
        return points;
    }

    template <typename Masque = bool (*)(int, int)>
    static double part(
        const Echantillon& capture, const Echantillon& modele,
        Masque masque = [](int, int) { return false; })
    {
        int comptes = 0, egaux = 0;
        parcourir(capture, modele, masque,
                  [&](const sf::Color& c, const sf::Color& m)
                  {
                      ++comptes;
                      egaux += proche(c.r, m.r) && proche(c.g, m.g) && proche(c.b, m.b);
                  });
        return comptes == 0 ? 0.0 : static_cast<double>(egaux) / comptes;
    }

    // The picture faded over black: each pixel is the picture's times one
    // opacity, which is fitted; too faint a picture is not told.
    static bool fondu(const Echantillon& capture, const Echantillon& modele)
    {
        double cm = 0, mm = 0;
        const auto rien = [](int, int) { return false; };
        parcourir(capture, modele, rien,
                  [&](const sf::Color& c, const sf::Color& m)
                  {
                      cm += double(c.r) * m.r + double(c.g) * m.g + double(c.b) * m.b;
                      mm += double(m.r) * m.r + double(m.g) * m.g + double(m.b) * m.b;
                  });
        const double k = mm > 0 ? cm / mm : 0;
        if (k < 0.2)
            return false;
        int comptes = 0, egaux = 0;
        parcourir(capture, modele, rien,
                  [&](const sf::Color& c, const sf::Color& m)
                  {
                      ++comptes;
                      egaux += proche(c.r, static_cast<int>(k * m.r)) &&
                               proche(c.g, static_cast<int>(k * m.g)) &&
                               proche(c.b, static_cast<int>(k * m.b));
                  });
        return static_cast<double>(egaux) / comptes > 0.95;
    }

    template <typename Masque, typename Fonction>
    static void parcourir(const Echantillon& capture, const Echantillon& modele, Masque masque,
                          Fonction f)
    {
        std::size_t i = 0;
        for (int y = 0; y < HAUTEUR; y += PAS_ECHANTILLON)
            for (int x = 0; x < LARGEUR; x += PAS_ECHANTILLON, ++i)
                if (!dansTexteFPS(x, y) && !masque(x, y))
                    f(capture.pixels[i], modele.pixels[i]);
    }

    Echantillon m_menu, m_pause, m_statistiques, m_gameover, m_champ;
    std::vector<sf::Vector2i> m_commencer, m_continuer, m_retour;
    sf::IntRect m_rectangleBas;
};

// --------------------------------------------------------------- X display

int ignorerErreur(Display*, XErrorEvent*)
{
    // The game's windows come and go at any moment: a request about one
    // that is gone fails, and that is no news.
    return 0;
}

// The game's windows on the display, the inputs sent to them and the frames
// they draw.
class Affichage
{
  public:
    explicit Affichage(pid_t pid) : m_pid(pid)
    {
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr)
            throw std::runtime_error("cannot open the X display");
        XSetErrorHandler(ignorerErreur);
        int erreur = 0;
        if (!XDamageQueryExtension(m_display, &m_evenementDamage, &erreur))
            throw std::runtime_error("the X display has no Damage extension");
        int evenement = 0;
        if (!XResQueryExtension(m_display, &evenement, &erreur))
            throw std::runtime_error("the X display has no X-Resource extension");
    }
    ~Affichage()
    {
        XCloseDisplay(m_display);
    }
    Affichage(const Affichage&) = delete;
    Affichage& operator=(const Affichage&) = delete;

    // The game's window shown now; 0 when there is none.
    Window fenetre()
    {
        Window racine, parent, *enfants = nullptr;
        unsigned int nombre = 0;
        Window trouvee = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &racine, &parent, &enfants,
                        &nombre))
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

    std::string titre(Window w)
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

    void touche(Window w, const std::string& nomTouche)
    {
        entree_x11::touche(m_display, w, nomTouche.c_str());
    }

    void clic(Window w, sf::Vector2i p, unsigned int bouton = 1)
    {
        entree_x11::clic(m_display, w, p.x, p.y, bouton);
    }

    void demandeFermeture(Window w)
    {
        entree_x11::demandeFermeture(m_display, w);
    }

    // Waits until window w has drawn n frames from now; false when it is
    // gone. Under load the display server now and then stops telling a
    // window's damage: after a frame time well past n frames the wait ends
    // all the same, and the window's damage is asked for afresh.
    bool attendreTrames(Window w, int n)
    {
        const Damage damage = damagePour(w);
        XDamageSubtract(m_display, damage, 0, 0);
        XSync(m_display, False);
        const auto debut = Horloge::now();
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
                if (reinterpret_cast<XDamageNotifyEvent*>(&e)->damage != damage)
                    continue;
                ++vues;
                XDamageSubtract(m_display, damage, 0, 0);
            }
            if (vues >= n)
                break;
            if (!existe(w))
                return false;
            if (secondesDepuis(debut) > delai)
            {
                XDamageDestroy(m_display, damage);
                m_damages.erase(w);
                ++m_attentesSansDamage;
                break;
            }
            pollfd p{ConnectionNumber(m_display), POLLIN, 0};
            poll(&p, 1, 10);
        }
        XFlush(m_display);
        return true;
    }

    // Waits that ended on time rather than on frames.
    int attentesSansDamage() const
    {
        return m_attentesSansDamage;
    }

    bool existe(Window w)
    {
        XWindowAttributes attributs;
        return XGetWindowAttributes(m_display, w, &attributs) && attributs.map_state == IsViewable;
    }

    // What window w shows now, sampled; false when it cannot be read.
    bool capturer(Window w, Echantillon& e)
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
            return static_cast<sf::Uint8>((pixel >> decalage) & masque);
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

  private:
    // The process of the X client that made window w: the window library
    // sets no _NET_WM_PID, so the server is asked (X-Resource extension).
    pid_t pidDe(Window w)
    {
        XResClientIdSpec demande{w, XRES_CLIENT_ID_PID_MASK};
        long nombre = 0;
        XResClientIdValue* valeurs = nullptr;
        pid_t pid = -1;
        if (XResQueryClientIds(m_display, 1, &demande, &nombre, &valeurs) != Success)
            return pid;
        for (long i = 0; i < nombre; ++i)
            if (XResGetClientIdType(&valeurs[i]) == XRES_CLIENT_ID_PID)
                pid = XResGetClientPid(&valeurs[i]);
        XResClientIdsDestroy(nombre, valeurs);
        return pid;
    }

    bool fenetreDeJeu(Window w)
    {
        XWindowAttributes attributs;
        return XGetWindowAttributes(m_display, w, &attributs) &&
               attributs.map_state == IsViewable && attributs.width == LARGEUR &&
               attributs.height == HAUTEUR;
    }

    Damage damagePour(Window w)
    {
        const auto trouve = m_damages.find(w);
        if (trouve != m_damages.end())
            return trouve->second;
        // Freed by the server with its window.
        const Damage d = XDamageCreate(m_display, w, XDamageReportNonEmpty);
        m_damages[w] = d;
        return d;
    }

    pid_t m_pid;
    Display* m_display = nullptr;
    int m_evenementDamage = 0;
    std::map<Window, Damage> m_damages;
    int m_attentesSansDamage = 0;
};

// ---------------------------------------------------------------- the pilot

struct Options
{
    std::string scenario;
    std::vector<std::string> arguments;
    std::string donnees = "data";
    double delai = 60.0;
    bool coupeParClic = false;
    std::string surveiller;
    bool trace = false;
    std::vector<std::string> commande;
};

const sf::Vector2i POINT_NEUTRE(ecran::NEUTRE_X, ecran::NEUTRE_Y);

class Pilote
{
  public:
    Pilote(const Options& options)
        : m_options(options), m_reperes(options.donnees), m_surveillance(options.surveiller),
          m_jeu(options.commande), m_x(m_jeu.pid()), m_debut(Horloge::now())
    {
    }

    // Runs the scenario and says how it all ended; true when it went well.
    bool executer()
    {
        bool reussi = false;
        try
        {
            reussi = scenario();
        }
        catch (const Fin& fin)
        {
            std::cout << "the game ended during the scenario (" << fin.quoi << ")\n";
            reussi = !m_attenduEnCours;
        }
        catch (const Echec& echec)
        {
            std::cout << "FAILED: " << echec.quoi << "\n";
        }
        catch (const FenetreChangee&)
        {
            std::cout << "FAILED: the game left its play window during the scenario\n";
        }
        return conclure(reussi);
    }

  private:
    // The game ended (or its window went) while the scenario still had inputs to send.
    struct Fin
    {
        std::string quoi;
    };
    struct Echec
    {
        std::string quoi;
    };
    // The window the inputs went to is no longer the game's: it quit, or
    // moved on to its outro.
    struct FenetreChangee
    {
    };

    bool scenario()
    {
        if (m_options.scenario == "partie")
            return partie();
        if (m_options.scenario == "tempete")
        {
            // "hasard" draws a seed; the seed is printed, so that a run can be replayed.
            const std::string& graine = m_options.arguments.at(1);
            return tempete(std::stod(m_options.arguments.at(0)),
                           graine == "hasard" ? std::random_device()() : std::stoul(graine));
        }
        return fermer(m_options.arguments.at(0));
    }

    bool conclure(bool reussi)
    {
        const double reste = std::max(1.0, m_options.delai - secondesDepuis(m_debut));
        if (!m_jeu.attendreFin(reste))
        {
            m_jeu.tuer();
            std::cout << "FAILED: the game is still running after " << m_options.delai
                      << " s: hung\n";
            reussi = false;
        }
        else if (m_jeu.inonde())
        {
            std::cout << "FAILED: the game floods stderr\n";
            reussi = false;
        }
        else if (m_jeu.code() != 0)
        {
            std::cout << "FAILED: exit code " << m_jeu.code() << "\n";
            reussi = false;
        }
        if (m_jeu.octetsErreur() > LIMITE_SORTIE)
        {
            std::cout << "FAILED: " << m_jeu.octetsErreur() << " bytes on stderr, " << LIMITE_SORTIE
                      << " at most\n";
            reussi = false;
        }
        if (m_x.attentesSansDamage() > 0)
            std::cout << "(waits for frames ended on time: " << m_x.attentesSansDamage() << ")\n";
        std::cout << "game ended: exit code " << m_jeu.code() << " after "
                  << static_cast<int>(secondesDepuis(m_debut) * 10) / 10.0 << " s, "
                  << m_jeu.octetsErreur() << " bytes on stderr";
        if (m_surveillance.active())
            std::cout << ", watched file " << (m_surveillance.ouvert() ? "read" : "NOT read");
        std::cout << "\n";
        if (!reussi && m_jeu.octetsErreur() > 0)
            std::cout << "game's stderr, first bytes:\n" << m_jeu.debutErreur() << "\n";
        return reussi;
    }

    // ---------------------------------------------------------- windows

    // The game's current window; throws Fin when the game has ended.
    Window fenetre(double delai = 10.0)
    {
        const auto debut = Horloge::now();
        for (;;)
        {
            if (!m_jeu.enCours())
                throw Fin{"no window left"};
            const Window w = m_x.fenetre();
            if (w != 0)
                return w;
            if (secondesDepuis(debut) > delai)
                throw Echec{"no window of the game"};
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Waits for a window other than avant; with outro, for the outro's.
    Window nouvelleFenetre(Window avant, bool outro, double delai)
    {
        const auto debut = Horloge::now();
        for (;;)
        {
            const Window w = fenetre(delai);
            if (w != avant && (m_x.titre(w) == InfSystem::TITRE_OUTRO) == outro)
                return w;
            if (secondesDepuis(debut) > delai)
                throw Echec{outro ? "no outro window" : "no new window"};
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The fades and the statistics screen take one event a frame (a key or
    // a click is two: press and release), the main loop all of them: after
    // as many frames as events sent, and a few more, the screen shows the
    // answer to the last one.
    void synchroniser(Window w, int trames = -1)
    {
        if (trames < 0)
            trames = m_evenementsEnAttente + TRAMES_REPONSE;
        m_evenementsEnAttente = 0;
        if (m_x.attendreTrames(w, trames))
            return;
        if (!m_jeu.enCours())
            throw Fin{"after an input"};
        throw FenetreChangee{};
    }

    void touche(Window w, const std::string& t)
    {
        if (m_options.trace)
            std::cout << horodatage() << "    key " << t << "\n";
        m_x.touche(w, t);
        ++m_touches[t];
        m_evenementsEnAttente += 2;
    }
    void clic(Window w, sf::Vector2i p)
    {
        if (m_options.trace)
            std::cout << horodatage() << "    click " << p.x << "," << p.y << "\n";
        m_x.clic(w, p);
        ++m_clics;
        m_evenementsEnAttente += 2;
    }

    // What the window shows once it has answered the inputs sent so far.
    Etat etat(Window w)
    {
        synchroniser(w);
        Echantillon e;
        const Etat etat = m_x.capturer(w, e) ? m_reperes.classer(e) : Etat::inconnu;
        if (m_options.trace)
            std::cout << horodatage() << "  screen: " << nom(etat) << "\n";
        return etat;
    }

    // Waits up to delai seconds for the window to show the screen; broken
    // pictures may keep it from ever being seen, which is no failure here.
    bool attendre(Window w, std::initializer_list<Etat> voulus, double delai)
    {
        const auto debut = Horloge::now();
        while (secondesDepuis(debut) < delai)
            if (std::find(voulus.begin(), voulus.end(), etat(w)) != voulus.end())
                return true;
        return false;
    }
    bool attendre(Window w, Etat voulu, double delai)
    {
        return attendre(w, {voulu}, delai);
    }

    std::string horodatage() const
    {
        char texte[16];
        std::snprintf(texte, sizeof texte, "%6.2f", secondesDepuis(m_debut));
        return texte;
    }

    void noter(const char* etape, bool vu)
    {
        std::cout << horodatage() << "  " << etape << (vu ? "" : " (not seen)") << "\n";
    }

    void couper(Window w)
    {
        if (m_options.coupeParClic)
            clic(w, POINT_NEUTRE);
        else
            touche(w, "Escape");
    }

    // The intro, cut short once it shows; returns the play window.
    Window passerIntro()
    {
        const Window intro = fenetre();
        synchroniser(intro);
        couper(intro);
        return nouvelleFenetre(intro, false, 10.0);
    }

    // --------------------------------------------------------- partie

    bool partie()
    {
        // Broken pictures can make the game quit before the script thinks it
        // does (a start button that cannot be hit, and Escape meant for the
        // pause quits from the start menu): that is fine, as long as it ends
        // cleanly and in time.
        m_attenduEnCours = false;
        const Window w = passerIntro();
        try
        {
            jouerPartie(w);
        }
        catch (const FenetreChangee&)
        {
            std::cout << "  the play window went before the script's end\n";
        }
        finir();
        return true;
    }

    void jouerPartie(Window w)
    {
        const sf::Vector2i commencer = Reperes::centre(m_reperes.commencer());
        const sf::Vector2i retour = Reperes::centre(m_reperes.retour());
        // The waits are short: a screen whose picture is broken is never
        // seen, and the script goes on all the same.
        noter("intro cut short, start menu", attendre(w, Etat::menu, 1.0));

        clic(w, commencer);
        noter("start button: play", attendre(w, Etat::jeu, 0.5));
        // Slowest first, so that the snake makes only a step or two while
        // the keys go in; a long snake in every mode loads every body
        // picture, and many pickups every pickup picture.
        rafale(w, "KP_Add", 7);
        rafale(w, "F1", 60);
        for (const char* t : {"F4", "F5", "F6", "F3", "F4"})
            touche(w, t);
        rafale(w, "F2", 150);
        for (const char* t :
             {ecran::flecheDe(Personnage::BAS), ecran::lettreDe(Personnage::GAUCHE),
              ecran::lettreDe(Personnage::BAS), ecran::flecheDe(Personnage::GAUCHE),
              ecran::lettreDe(Personnage::HAUT), ecran::lettreDe(Personnage::DROITE)})
            touche(w, t);
        touche(w, "Escape");
        noter("Escape: pause", attendre(w, Etat::pause, 0.5));
        touche(w, "Escape");
        noter("Escape: play again", attendre(w, Etat::jeu, 0.5));
        // Fastest, the snake is well within a second of the nearest wall.
        // Without its picture the game over shows black until the click
        // below ends it.
        touche(w, ecran::flecheDe(Personnage::HAUT));
        rafale(w, "KP_Subtract", 10);
        noter("the snake runs off the field: game-over picture",
              attendre(w, {Etat::gameover, Etat::statistiques}, 3.0));
        clic(w, POINT_NEUTRE);
        noter("a click: statistics", attendre(w, Etat::statistiques, 1.0));
        touche(w, "space");
        noter("a key: start menu", attendre(w, Etat::menu, 1.0));

        clic(w, commencer);
        noter("start button: another game", attendre(w, Etat::jeu, 0.5));
        for (const char* t : {ecran::flecheDe(Personnage::DROITE), "F6", "KP_Add", "F2"})
            touche(w, t);
        touche(w, "Escape");
        noter("Escape: pause", attendre(w, Etat::pause, 0.5));
        clic(w, retour);
        noter("back-to-menu button: start menu", attendre(w, Etat::menu, 0.5));
        touche(w, "Escape");
    }

    // Sent in play or the start menu, whose loop takes every pending event
    // in one frame.
    void rafale(Window w, const char* t, int n)
    {
        for (int i = 0; i < n; ++i)
            m_x.touche(w, t);
        m_touches[t] += n;
        synchroniser(w, TRAMES_REPONSE);
    }

    // After the quit: the outro, cut short. A game that did not get there (a
    // button that cannot be hit) is sent a close request, which leads to the
    // outro as well; ending in time is what counts.
    void finir()
    {
        for (int essai = 0; essai < 2; ++essai)
        {
            const Window outro = attendreOutro(2.0);
            if (outro != 0)
            {
                try
                {
                    synchroniser(outro);
                    couper(outro);
                    std::cout << horodatage() << "  outro cut short\n";
                }
                catch (const FenetreChangee&)
                {
                    std::cout << horodatage() << "  the outro ended by itself\n";
                }
                return;
            }
            if (essai == 0)
            {
                std::cout << horodatage() << "  no outro: close request\n";
                m_x.demandeFermeture(fenetre());
            }
        }
    }

    Window attendreOutro(double delai)
    {
        const auto debut = Horloge::now();
        while (secondesDepuis(debut) < delai)
        {
            const Window w = fenetre();
            if (m_x.titre(w) == InfSystem::TITRE_OUTRO)
                return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    // -------------------------------------------------------- tempete

    bool tempete(double duree, unsigned long graine)
    {
        std::cout << "input storm: " << duree << " s, seed " << graine << "\n";
        std::mt19937 hasard(static_cast<std::mt19937::result_type>(graine));
        const auto tirer = [&](int n)
        { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(hasard)); };
        const auto parmi = [&](const std::vector<sf::Vector2i>& points)
        { return points[static_cast<std::size_t>(tirer(static_cast<int>(points.size())))]; };
        // Keys the game acts on, and others it must leave alone.
        // The arrows twice (the player's usual keys), the letters and the
        // test keys once.
        std::vector<std::string> touchesJeu = {"F1", "F2", "F3",     "F4",
                                               "F5", "F6", "KP_Add", "KP_Subtract"};
        for (const InfSystem::ToucheDirection& t : InfSystem::TOUCHES_DIRECTION)
        {
            const std::string nom = ecran::nomX(t.touche);
            touchesJeu.insert(touchesJeu.end(), nom.size() == 1 ? 1 : 2, nom);
        }
        const std::vector<std::string> autres = {"space", "Return",    "a",    "p",
                                                 "Tab",   "BackSpace", "KP_8", "Escape"};
        // Escape and the lower button quit from the start menu; they are sent
        // only where the screen just seen says the game is elsewhere.
        const auto pointHasard = [&](bool basPermis)
        {
            for (;;)
            {
                const sf::Vector2i p(tirer(LARGEUR), tirer(HAUTEUR));
                if (basPermis || !m_reperes.dansBoutonBas(p))
                    return p;
            }
        };

        Window w = passerIntro();
        std::map<Etat, int> vus;
        int parties = 0, entrees = 0;
        Etat precedent = Etat::inconnu;
        const auto debut = Horloge::now();
        const auto tousVus = [&]
        {
            for (Etat voulu :
                 {Etat::menu, Etat::jeu, Etat::pause, Etat::gameover, Etat::statistiques})
                if (vus[voulu] == 0)
                    return false;
            return true;
        };
        // A screen not yet seen gets up to as long again; the game over is
        // helped along by keeping play going.
        while (secondesDepuis(debut) < duree || (!tousVus() && secondesDepuis(debut) < 2 * duree))
        {
            const bool pressePartie = vus[Etat::gameover] == 0 && secondesDepuis(debut) > duree / 2;
            const Etat e = etat(w);
            ++vus[e];
            if (e == Etat::jeu && precedent != Etat::jeu && precedent != Etat::pause)
                ++parties;
            if (e != Etat::inconnu)
                precedent = e;
            const bool risquePermis = e != Etat::menu && e != Etat::inconnu;
            const bool modal = e != Etat::menu && e != Etat::jeu && e != Etat::pause;
            const int avant = m_clics + sommeTouches();

            const int de = tirer(100);
            if (e == Etat::menu && de < 40)
                clic(w, parmi(m_reperes.commencer()));
            else if (e == Etat::pause && de < 20)
                clic(w, parmi(m_reperes.continuer()));
            else if (e == Etat::pause && de < 35)
                clic(w, parmi(m_reperes.retour()));
            else if (e == Etat::jeu && pressePartie && de < 30)
                touche(w, "KP_Subtract");
            else if (risquePermis && de >= 90 && de < (e == Etat::jeu ? 94 : 100) &&
                     !(e == Etat::jeu && pressePartie))
                touche(w, "Escape");
            else if (de < 75)
            {
                // A burst of keys between two frames. One Escape may lead the
                // burst: after it, the burst may have reached the start menu.
                // The game-over picture and the statistics screen get one
                // input at a time, so that what ends one is seen to show the
                // next.
                const int n = modal ? 1 : 1 + tirer(6);
                for (int i = 0; i < n; ++i)
                {
                    std::string t =
                        tirer(4) == 0
                            ? autres[static_cast<std::size_t>(tirer(int(autres.size())))]
                            : touchesJeu[static_cast<std::size_t>(tirer(int(touchesJeu.size())))];
                    if (t == "Escape" && !(risquePermis && i == 0))
                        t = "space";
                    touche(w, t);
                }
            }
            else
            {
                // A click on the lower button only alone, where it cannot quit.
                const int n = modal ? 1 : 1 + tirer(3);
                for (int i = 0; i < n; ++i)
                    clic(w, pointHasard(risquePermis && n == 1));
            }
            entrees += m_clics + sommeTouches() - avant;
        }

        const Etat fin = etat(w);
        std::cout << "inputs sent: " << entrees << " (" << sommeTouches() << " key presses, "
                  << m_clics << " clicks); keys:";
        for (const auto& [t, n] : m_touches)
            std::cout << " " << t << " " << n;
        std::cout << "\nscreens seen (after an input):";
        for (const auto& [etatVu, n] : vus)
            std::cout << " " << nom(etatVu) << " " << n;
        std::cout << "\ngames started: " << parties << "\nclose request on the " << nom(fin)
                  << " screen\n";
        m_attenduEnCours = false;
        m_x.demandeFermeture(w);

        bool tous = true;
        for (Etat voulu : {Etat::menu, Etat::jeu, Etat::pause, Etat::gameover, Etat::statistiques})
            if (vus[voulu] == 0)
            {
                std::cout << "FAILED: the storm never reached the " << nom(voulu) << " screen\n";
                tous = false;
            }
        return tous;
    }

    int sommeTouches() const
    {
        int n = 0;
        for (const auto& paire : m_touches)
            n += paire.second;
        return n;
    }

    // --------------------------------------------------------- fermer

    bool fermer(const std::string& cible)
    {
        const std::map<std::string, Etat> etats = {{"menu", Etat::menu},
                                                   {"jeu", Etat::jeu},
                                                   {"pause", Etat::pause},
                                                   {"gameover", Etat::gameover},
                                                   {"statistiques", Etat::statistiques},
                                                   {"outro", Etat::outro}};
        const Etat voulu = etats.at(cible);
        const Window w = passerIntro();
        if (!attendre(w, Etat::menu, 3.0))
            throw Echec{"no start menu"};
        Window f = w;
        if (voulu != Etat::menu && voulu != Etat::outro)
        {
            clic(w, Reperes::centre(m_reperes.commencer()));
            if (!attendre(w, Etat::jeu, 2.0))
                throw Echec{"no play after the start button"};
        }
        if (voulu == Etat::pause)
            touche(w, "Escape");
        if (voulu == Etat::gameover || voulu == Etat::statistiques)
        {
            touche(w, ecran::flecheDe(Personnage::HAUT));
            rafale(w, "KP_Subtract", 3);
            if (!attendre(w, Etat::gameover, 8.0))
                throw Echec{"no game-over picture"};
        }
        if (voulu == Etat::statistiques)
            clic(w, POINT_NEUTRE);
        if (voulu == Etat::outro)
        {
            touche(w, "Escape");
            f = nouvelleFenetre(w, true, 5.0);
            synchroniser(f);
        }
        else if (!attendre(w, voulu, 3.0))
            throw Echec{std::string("the ") + nom(voulu) + " screen does not show"};

        std::cout << "close request on the " << nom(voulu) << " screen\n";
        m_attenduEnCours = false;
        m_x.demandeFermeture(f);
        const auto demande = Horloge::now();

        // From the game-over picture, the statistics screen and the outro the
        // game ends at once; from the others it shows the outro first.
        const bool outroAttendue =
            voulu == Etat::menu || voulu == Etat::jeu || voulu == Etat::pause;
        bool outroVue = false;
        while (m_jeu.enCours() && secondesDepuis(demande) < 10.0)
        {
            const Window g = m_x.fenetre();
            outroVue = outroVue || (g != 0 && g != f && m_x.titre(g) == InfSystem::TITRE_OUTRO);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const double apres = secondesDepuis(demande);
        std::cout << "the game ended " << static_cast<int>(apres * 10) / 10.0
                  << " s after the request, " << (outroVue ? "after an outro" : "with no outro")
                  << "\n";
        if (outroVue != outroAttendue)
        {
            std::cout << "FAILED: " << (outroAttendue ? "no outro" : "an outro")
                      << " after a close "
                      << "request on the " << nom(voulu) << " screen\n";
            return false;
        }
        return true;
    }

    Options m_options;
    Reperes m_reperes;
    Surveillance m_surveillance;
    Processus m_jeu;
    Affichage m_x;
    Horloge::time_point m_debut;
    // Whether the game was still expected to run: an end before that is a failure.
    bool m_attenduEnCours = true;
    std::map<std::string, int> m_touches;
    int m_clics = 0;
    // X events sent since the last wait for frames.
    int m_evenementsEnAttente = 0;
};

int usage(const char* programme)
{
    std::cerr << "usage: " << programme
              << " partie|tempete SECONDS SEED|fermer STATE [--donnees DIR] [--delai S]"
                 " [--coupe echap|clic] [--surveiller FILE] -- GAME [ARGUMENTS...]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    Options o;
    int i = 1;
    if (i >= argc)
        return usage(argv[0]);
    o.scenario = argv[i++];
    const std::map<std::string, int> nombreArguments = {
        {"partie", 0}, {"tempete", 2}, {"fermer", 1}};
    const auto trouve = nombreArguments.find(o.scenario);
    if (trouve == nombreArguments.end())
        return usage(argv[0]);
    for (int n = 0; n < trouve->second && i < argc; ++n)
        o.arguments.push_back(argv[i++]);
    if (static_cast<int>(o.arguments.size()) != trouve->second)
        return usage(argv[0]);
    for (; i < argc; ++i)
    {
        const std::string a = argv[i];
        const bool avecValeur = i + 1 < argc;
        if (a == "--")
        {
            o.commande.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "--donnees" && avecValeur)
            o.donnees = argv[++i];
        else if (a == "--delai" && avecValeur)
            o.delai = std::stod(argv[++i]);
        else if (a == "--coupe" && avecValeur)
            o.coupeParClic = std::string(argv[++i]) == "clic";
        else if (a == "--surveiller" && avecValeur)
            o.surveiller = argv[++i];
        else if (a == "--trace")
            o.trace = true;
        else
            return usage(argv[0]);
    }
    if (o.commande.empty())
        return usage(argv[0]);

    try
    {
        Pilote pilote(o);
        return pilote.executer() ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::cerr << "pilote: " << e.what() << "\n";
        return 1;
    }
}

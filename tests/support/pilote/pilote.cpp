#include "pilote.hpp"

#include "InfSystem.hpp"
#include "ecran.hpp"
#include "personnage.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <random>
#include <stdexcept>
#include <thread>

namespace pilote
{
namespace
{
// Frames drawn after an input before the screen is taken to answer it: the
// frame being drawn when the input arrived may not have seen it.
const int TRAMES_REPONSE = 3;
// What a game may write on stderr in a whole run: the window and audio
// libraries' complaints about broken files, a few lines each.
const std::size_t LIMITE_SORTIE = 64 * 1024;

const sf::Vector2i POINT_NEUTRE(ecran::NEUTRE_X, ecran::NEUTRE_Y);

// The X key name of a test key, by its name in the game's table.
const char* toucheTest(const std::string& nomTouche)
{
    for (const InfSystem::ToucheTest& t : InfSystem::TOUCHES_TEST)
        if (nomTouche == t.nom && ecran::nomX(t.touche) != nullptr)
            return ecran::nomX(t.touche);
    throw std::logic_error("no test key " + nomTouche);
}
} // namespace

Pilote::Pilote(const Options& options)
    : m_options(options), m_reperes(options.donnees), m_surveillance(options.surveiller),
      m_jeu(options.commande), m_temps(m_jeu.pid()), m_x(m_jeu.pid(), m_temps),
      m_debut(Horloge::now())
{
}

bool Pilote::executer()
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
        m_fermerEnFin = true;
    }
    catch (const FenetreChangee&)
    {
        std::cout << "FAILED: the game left its play window during the scenario\n";
    }
    return conclure(reussi);
}

bool Pilote::scenario()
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

bool Pilote::conclure(bool reussi)
{
    const double limite = std::max(m_temps.maintenant() + 1.0, m_options.delai);
    Window fermee = 0;
    while (m_jeu.enCours() && m_temps.maintenant() < limite)
    {
        const Window w = m_fermerEnFin ? m_x.fenetre() : 0;
        if (w != 0 && w != fermee)
        {
            m_x.demandeFermeture(w);
            fermee = w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (m_jeu.enCours())
    {
        const std::string fils = m_jeu.decrireFils();
        m_jeu.tuer();
        std::cout << "FAILED: the game is still running after " << m_options.delai
                  << " s: hung; its threads: " << fils << "\n";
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
              << static_cast<int>(secondesDepuis(m_debut) * 10) / 10.0 << " s ("
              << static_cast<int>(m_temps.attente() * 10) / 10.0
              << " s of it waiting for a processor), " << m_jeu.octetsErreur()
              << " bytes on stderr";
    if (m_surveillance.active())
        std::cout << ", watched file " << (m_surveillance.ouvert() ? "read" : "NOT read");
    std::cout << "\n";
    if (!reussi && m_jeu.octetsErreur() > 0)
        std::cout << "game's stderr, first bytes:\n" << m_jeu.debutErreur() << "\n";
    return reussi;
}

// ---------------------------------------------------------- windows

// The game's current window; throws Fin when the game has ended.
Window Pilote::fenetre(double delai)
{
    const double debut = m_temps.maintenant();
    for (;;)
    {
        if (!m_jeu.enCours())
            throw Fin{"no window left"};
        const Window w = m_x.fenetre();
        if (w != 0)
            return w;
        if (m_temps.depuis(debut) > delai)
            throw Echec{"no window of the game after " + std::to_string(int(delai)) +
                        " s of its time; its windows: " + m_x.decrireFenetres() +
                        "; its threads: " + m_jeu.decrireFils()};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Waits for a window other than avant; with outro, for the outro's.
Window Pilote::nouvelleFenetre(Window avant, bool outro, double delai)
{
    const double debut = m_temps.maintenant();
    for (;;)
    {
        const Window w = fenetre(delai);
        if (w != avant && (m_x.titre(w) == InfSystem::TITRE_OUTRO) == outro)
            return w;
        if (m_temps.depuis(debut) > delai)
            throw Echec{outro ? "no outro window" : "no new window"};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The fades and the statistics screen take one event a frame (a key or
// a click is two: press and release), the main loop all of them: after
// as many frames as events sent, and a few more, the screen shows the
// answer to the last one.
void Pilote::synchroniser(Window w, int trames)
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

void Pilote::touche(Window w, const std::string& t)
{
    if (m_options.trace)
        std::cout << horodatage() << "    key " << t << "\n";
    m_x.touche(w, t);
    ++m_touches[t];
    m_evenementsEnAttente += 2;
}
void Pilote::clic(Window w, sf::Vector2i p)
{
    if (m_options.trace)
        std::cout << horodatage() << "    click " << p.x << "," << p.y << "\n";
    m_x.clic(w, p);
    ++m_clics;
    m_evenementsEnAttente += 2;
}

// What the window shows once it has answered the inputs sent so far.
Etat Pilote::etat(Window w)
{
    synchroniser(w);
    Echantillon e;
    const Etat etat = m_x.capturer(w, e) ? m_reperes.classer(e) : Etat::inconnu;
    if (m_options.trace)
        std::cout << horodatage() << "  screen: " << nom(etat) << "\n";
    return etat;
}

// Waits up to delai seconds of the game's time for the window to show the
// screen; broken pictures may keep it from ever being seen, which is no
// failure here.
bool Pilote::attendre(Window w, std::initializer_list<Etat> voulus, double delai)
{
    const double debut = m_temps.maintenant();
    while (m_temps.depuis(debut) < delai)
        if (std::find(voulus.begin(), voulus.end(), etat(w)) != voulus.end())
            return true;
    return false;
}
bool Pilote::attendre(Window w, Etat voulu, double delai)
{
    return attendre(w, {voulu}, delai);
}

std::string Pilote::horodatage() const
{
    char texte[16];
    std::snprintf(texte, sizeof texte, "%6.2f", secondesDepuis(m_debut));
    return texte;
}

void Pilote::noter(const char* etape, bool vu)
{
    std::cout << horodatage() << "  " << etape << (vu ? "" : " (not seen)") << "\n";
}

void Pilote::couper(Window w)
{
    if (m_options.coupeParClic)
        clic(w, POINT_NEUTRE);
    else
        touche(w, "Escape");
}

// The intro, cut short once it shows; returns the play window.
Window Pilote::passerIntro()
{
    const Window intro = fenetre();
    synchroniser(intro);
    couper(intro);
    return nouvelleFenetre(intro, false, 10.0);
}

// --------------------------------------------------------- partie

bool Pilote::partie()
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

void Pilote::jouerPartie(Window w)
{
    const sf::Vector2i commencer = m_reperes.pointCommencer();
    const sf::Vector2i retour = m_reperes.pointRetour();
    // The waits are short: a screen whose picture is broken is never
    // seen, and the script goes on all the same.
    noter("intro cut short, start menu", attendre(w, Etat::menu, 1.0));

    clic(w, commencer);
    noter("start button: play", attendre(w, Etat::jeu, 0.5));
    // Slowest first, so that the snake makes only a step or two while
    // the keys go in; a long snake in every mode loads every body
    // picture, and many pickups every pickup picture.
    rafale(w, toucheTest("PLUS_LENT"), ecran::appuisPlusLent());
    rafale(w, toucheTest("GRANDIR"), 60);
    for (const char* t : {"HARDCORE", "MEAT", "CORTEX", "NORMAL", "HARDCORE"})
        touche(w, toucheTest(t));
    rafale(w, toucheTest("ENTITE"), 150);
    for (const char* t : {ecran::flecheDe(Personnage::BAS), ecran::lettreDe(Personnage::GAUCHE),
                          ecran::lettreDe(Personnage::BAS), ecran::flecheDe(Personnage::GAUCHE),
                          ecran::lettreDe(Personnage::HAUT), ecran::lettreDe(Personnage::DROITE)})
        touche(w, t);
    touche(w, "Escape");
    noter("Escape: pause", attendre(w, Etat::pause, 0.5));
    touche(w, "Escape");
    noter("Escape: play again", attendre(w, Etat::jeu, 0.5));
    // Fastest, from the slowest, the snake is well within a second of the
    // nearest wall. Without its picture the game over shows black until
    // the click below ends it.
    touche(w, ecran::flecheDe(Personnage::HAUT));
    rafale(w, toucheTest("PLUS_VITE"), ecran::appuisPlusLent() + ecran::appuisPlusVite());
    noter("the snake runs off the field: game-over picture",
          attendre(w, {Etat::gameover, Etat::statistiques}, 3.0));
    clic(w, POINT_NEUTRE);
    noter("a click: statistics", attendre(w, Etat::statistiques, 1.0));
    touche(w, "space");
    noter("a key: start menu", attendre(w, Etat::menu, 1.0));

    clic(w, commencer);
    noter("start button: another game", attendre(w, Etat::jeu, 0.5));
    for (const char* t : {ecran::flecheDe(Personnage::DROITE), toucheTest("CORTEX"),
                          toucheTest("PLUS_LENT"), toucheTest("ENTITE")})
        touche(w, t);
    touche(w, "Escape");
    noter("Escape: pause", attendre(w, Etat::pause, 0.5));
    clic(w, retour);
    noter("back-to-menu button: start menu", attendre(w, Etat::menu, 0.5));
    touche(w, "Escape");
}

// Sent in play or the start menu, whose loop takes every pending event
// in one frame.
void Pilote::rafale(Window w, const char* t, int n)
{
    for (int i = 0; i < n; ++i)
        m_x.touche(w, t);
    m_touches[t] += n;
    synchroniser(w, TRAMES_REPONSE);
}

// After the quit: the outro, cut short. A game that did not get there (a
// button that cannot be hit) is sent a close request, which leads to the
// outro as well; ending in time is what counts.
void Pilote::finir()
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

Window Pilote::attendreOutro(double delai)
{
    const double debut = m_temps.maintenant();
    while (m_temps.depuis(debut) < delai)
    {
        const Window w = fenetre();
        if (m_x.titre(w) == InfSystem::TITRE_OUTRO)
            return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// -------------------------------------------------------- tempete

bool Pilote::tempete(double duree, unsigned long graine)
{
    std::cout << "input storm: " << duree << " s, seed " << graine << "\n";
    std::mt19937 hasard(static_cast<std::mt19937::result_type>(graine));
    const auto tirer = [&](int n)
    { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(hasard)); };
    const auto parmi = [&](const std::vector<sf::Vector2i>& points)
    { return points[static_cast<std::size_t>(tirer(static_cast<int>(points.size())))]; };
    // Keys the game acts on, from its tables, and others it must leave
    // alone. The arrows twice (the player's usual keys), the letters and
    // the test keys once.
    std::vector<std::string> touchesJeu;
    for (const InfSystem::ToucheTest& t : InfSystem::TOUCHES_TEST)
        touchesJeu.push_back(toucheTest(t.nom));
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
    const double debutJeu = m_temps.maintenant();
    const auto tousVus = [&]
    {
        for (Etat voulu : {Etat::menu, Etat::jeu, Etat::pause, Etat::gameover, Etat::statistiques})
            if (vus[voulu] == 0)
                return false;
        return true;
    };
    // A screen not yet seen gets up to as long again of the game's time (the
    // storm's own length is the clock's: it measures the inputs sent); the
    // game over is helped along by keeping play going.
    while (secondesDepuis(debut) < duree || (!tousVus() && m_temps.depuis(debutJeu) < 2 * duree))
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
            touche(w, toucheTest("PLUS_VITE"));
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
    std::cout << "inputs sent: " << entrees << " (" << sommeTouches() << " key presses, " << m_clics
              << " clicks); keys:";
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

int Pilote::sommeTouches() const
{
    int n = 0;
    for (const auto& paire : m_touches)
        n += paire.second;
    return n;
}

// --------------------------------------------------------- fermer

bool Pilote::fermer(const std::string& cible)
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
        clic(w, m_reperes.pointCommencer());
        if (!attendre(w, Etat::jeu, 2.0))
            throw Echec{"no play after the start button"};
    }
    if (voulu == Etat::pause)
        touche(w, "Escape");
    if (voulu == Etat::gameover || voulu == Etat::statistiques)
    {
        touche(w, ecran::flecheDe(Personnage::HAUT));
        rafale(w, toucheTest("PLUS_VITE"), ecran::appuisPlusVite());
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
    const double demandeJeu = m_temps.maintenant();

    // From the game-over picture, the statistics screen and the outro the
    // game ends at once; from the others it shows the outro first.
    const bool outroAttendue = voulu == Etat::menu || voulu == Etat::jeu || voulu == Etat::pause;
    bool outroVue = false;
    while (m_jeu.enCours() && m_temps.depuis(demandeJeu) < 10.0)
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
        std::cout << "FAILED: " << (outroAttendue ? "no outro" : "an outro") << " after a close "
                  << "request on the " << nom(voulu) << " screen\n";
        return false;
    }
    return true;
}
} // namespace pilote

// One whole frame of play of the real game (events, action, drawing, display)
// in a real window with the frame-rate cap lifted, beside the bare window
// library drawing the same sprites in the same order; then the heap
// allocations of a frame, sorted by where they come from.
//
// Run from the repository's root (the game reads data/ there) on an X display:
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/zorlane_bench_trame
// Google Benchmark's options apply (--benchmark_filter=trame/hardcore, ...).

#include "InfSystem.hpp"
#include "compteur_allocations.hpp"
#include "fonctions.hpp"
#include "horloge.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "plateforme.hpp"
#include "ressourcemanager.hpp"
#include "silence.hpp"

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The game's time is driven by hand, one fixed slice a frame: more than half
// the fastest speed setting, so that the snake steps in every frame. The text
// refreshes then come every 5th (score) and 17th (frame rate) frame, and
// so does the question a game without a sound device asks each second.
const double DUREE_TRAME = 1.0 / 16.0;
const int LONGUEURS[] = {7, 100, 500, 1100};
// Frames of play whose allocations are sorted, per mode and length: 15 s of
// the game's time, so one pickup's whole life.
const int TRAMES_TRIEES = 240;

[[noreturn]] void echec(const std::string& message)
{
    std::cerr << "zorlane_bench_trame: " << message << "\n";
    std::exit(1);
}

// The game's test key of that name (InfSystem::TOUCHES_TEST).
sf::Keyboard::Key toucheTest(const std::string& nom)
{
    for (const InfSystem::ToucheTest& t : InfSystem::TOUCHES_TEST)
        if (nom == t.nom)
            return t.touche;
    echec("the game has no test key named " + nom);
}

// The game's arrow for a direction: the steering key bound to it that is no letter.
sf::Keyboard::Key flecheDe(int direction)
{
    for (const InfSystem::ToucheDirection& d : InfSystem::TOUCHES_DIRECTION)
        if (d.direction == direction &&
            (d.touche < sf::Keyboard::Key::A || d.touche > sf::Keyboard::Key::Z))
            return d.touche;
    echec("the game binds no arrow to direction " + std::to_string(direction));
}

// Presses of the faster test key that take a new game's snake to the
// fastest: the float steps leave the quotient a hair past a whole number,
// and that hair is no press.
int appuisPlusVite()
{
    return static_cast<int>(std::ceil(
        (Personnage::TEMPS_DEPART - Personnage::TEMPS_MIN) / InfSystem::PAS_VITESSE_TEST - 1e-3f));
}

struct ModeBanc
{
    const char* nom;
    int code;
    const char* touche;
};
const ModeBanc MODES_BANC[] = {
    {"normal", Personnage::MODE_NORMAL, "NORMAL"},
    {"hardcore", Personnage::MODE_HARDCORE, "HARDCORE"},
    {"meat", Personnage::MODE_MEAT, "MEAT"},
    {"cortex", Personnage::MODE_CORTEX, "CORTEX"},
};

// The draw r (0..32767) that makes Fonctions::random(0, b) give v.
int tirageDonnant(int v, int b)
{
    for (int r = 0; r <= 32767; ++r)
        if (static_cast<int>(r * (static_cast<double>(b) + 1.0) / 32767.0) == v)
            return r;
    echec("no draw gives " + std::to_string(v) + " out of 0.." + std::to_string(b));
}

// Pickups are drawn as kind, x, y. These put every one against the right
// edge (x 783), where the head's box never reaches (it ends at x 779 in the
// last column), so that no pickup is ever taken: three kinds, three heights.
Fonctions::Tirage tiragePastilles()
{
    const int largeur = Map::LARGEUR - Personnage::PAS;
    const int hauteur = Map::HAUTEUR - Personnage::PAS;
    const std::vector<int> suite = {
        tirageDonnant(1, 10), tirageDonnant(largeur, largeur), tirageDonnant(60, hauteur),
        tirageDonnant(4, 10), tirageDonnant(largeur, largeur), tirageDonnant(180, hauteur),
        tirageDonnant(6, 10), tirageDonnant(largeur, largeur), tirageDonnant(300, hauteur),
    };
    std::size_t i = 0;
    return [suite, i]() mutable { return suite[i++ % suite.size()]; };
}

// The head's positions form a grid of columns and rows (46 x 24 on the
// game's field). The snake runs round one closed path through every cell
// of it, so a snake shorter than the grid never meets itself: rows run
// left (even) and right (odd), linked at their ends, from the top row down
// column 0 and into the bottom row. The starting snake lies on it already:
// its head heads left in row 6, and its body, grown straight to the right,
// is the way that row is entered.
struct Grille
{
    float x0;
    float y0;
    int colonnes;
    int lignes;

    static Grille depuis(sf::Vector2f tete)
    {
        const float pas = static_cast<float>(Personnage::PAS);
        Grille g{};
        g.x0 = tete.x - pas * std::floor(tete.x / pas);
        g.y0 = tete.y - pas * std::floor((tete.y + pas) / pas);
        while (g.x0 + pas * static_cast<float>(g.colonnes) < Map::LARGEUR - pas)
            ++g.colonnes;
        while (g.y0 + pas * static_cast<float>(g.lignes) < Map::HAUTEUR - pas)
            ++g.lignes;
        return g;
    }

    std::pair<int, int> case_(sf::Vector2f tete) const
    {
        const float pas = static_cast<float>(Personnage::PAS);
        return {static_cast<int>(std::lround((tete.x - x0) / pas)),
                static_cast<int>(std::lround((tete.y - y0) / pas))};
    }

    std::pair<int, int> suivante(int c, int l) const
    {
        if (c == 0)
            return l + 1 < lignes ? std::make_pair(0, l + 1) : std::make_pair(1, l);
        if (l % 2 == 1)
            return c + 1 < colonnes ? std::make_pair(c + 1, l) : std::make_pair(c, l - 1);
        if (c > 1)
            return {c - 1, l};
        return l > 0 ? std::make_pair(1, l - 1) : std::make_pair(0, 0);
    }

    int cases() const
    {
        return colonnes * lignes;
    }
};

// Showing the window again once it has the game's class and icon
// (Plateforme::creerFenetre) leaves focus changes queued, a lost focus among
// them, which would pause the first game at its first frame: they are let go,
// until the window has been quiet for a moment.
void laisserEvenementsCreation(sf::RenderWindow& fenetre)
{
    const sf::Time calme = sf::milliseconds(100);
    sf::Clock depuisDernier;
    while (depuisDernier.getElapsedTime() < calme)
    {
        while (fenetre.pollEvent().has_value())
            depuisDernier.restart();
        sf::sleep(sf::milliseconds(5));
    }
}

sf::Event touche(sf::Keyboard::Key code)
{
    sf::Event::KeyPressed appui;
    appui.code = code;
    return appui;
}

// What the bare loop draws: the playfield's backdrop and copies of the
// snake's sprites that show a picture, tail first, as the game draws them.
struct SceneNue
{
    sf::Sprite fond;
    std::vector<sf::Sprite> cellules;
};

void trameNue(sf::RenderWindow& fenetre, const SceneNue& scene)
{
    fenetre.clear(sf::Color(0, 0, 0, 255));
    fenetre.draw(scene.fond);
    for (const sf::Sprite& cellule : scene.cellules)
        fenetre.draw(cellule);
    fenetre.display();
}

// A game in play with a snake of the given length and mode, pickups on the
// field and the score text, steered round the grid's path.
class Partie
{
  public:
    Partie(sf::RenderWindow& fenetre, RessourceManager& manager, const ModeBanc& mode, int longueur)
        : m_manager(manager)
    {
        Fonctions::setTirage(tiragePastilles());
        m_systeme = std::make_unique<InfSystem>(fenetre, manager);
        commencer();
        for (int i = 0; i < appuisPlusVite(); ++i)
            m_systeme->checkEvent(touche(toucheTest("PLUS_VITE")));
        while (serpent().getTaille() < longueur)
            m_systeme->checkEvent(touche(toucheTest("GRANDIR")));
        // The hardcore pattern from a fixed seed: the same from run to run.
        std::mt19937 graine(20);
        Fonctions::setTirage([&graine]()
                             { return std::uniform_int_distribution<int>(0, 32767)(graine); });
        m_systeme->checkEvent(touche(toucheTest(mode.touche)));
        Fonctions::setTirage(tiragePastilles());

        m_grille = Grille::depuis(serpent().getPosition());
        const auto [c, l] = m_grille.case_(serpent().getPosition());
        if (serpent().getTaille() != longueur || serpent().getMode() != mode.code ||
            longueur >= m_grille.cases() || m_grille.lignes % 2 != 0 || l % 2 != 0 || c < 1 ||
            serpent().getDirection(0) != Personnage::GAUCHE)
            echec("the starting snake does not fit the bench's path round the field");

        // Steps without drawing until the whole body lies on the field.
        for (int i = 0; i < longueur + 2; ++i)
        {
            diriger();
            Horloge::avancer(DUREE_TRAME);
            m_systeme->action();
        }
        for (int i = 0; i < 30; ++i)
            trame();
        if (!enJeu())
            echec("the snake died while getting in place");
    }

    ~Partie()
    {
        Fonctions::setTirage({});
    }

    Partie(const Partie&) = delete;
    Partie& operator=(const Partie&) = delete;

    // One frame of play: the steering key when the path turns, then the
    // game's own frame, a slice of the game's time later.
    void trame()
    {
        diriger();
        Horloge::avancer(DUREE_TRAME);
        m_systeme->trame();
    }

    bool enJeu() const
    {
        return m_systeme->getEtat() == InfSystem::ETAT_JEU;
    }

    SceneNue sceneNue() const
    {
        SceneNue scene{sf::Sprite(*m_manager.getImage(Map::IMAGE_FOND)), {}};
        for (int i = serpent().getTaille() - 1; i >= 0; --i)
        {
            const sf::Sprite cellule = serpent().getSprite(static_cast<unsigned int>(i));
            const sf::Vector2u taille = cellule.getTexture().getSize();
            if (taille.x > 0 && taille.y > 0)
                scene.cellules.push_back(cellule);
        }
        return scene;
    }

  private:
    const Personnage& serpent() const
    {
        return m_systeme->getPersonnage();
    }

    // A release on the start menu's upper button starts a game.
    void commencer()
    {
        const sf::Sprite& bouton = m_systeme->getMenu().haut;
        const sf::FloatRect boite = bouton.getGlobalBounds();
        const int cx = static_cast<int>(boite.position.x + boite.size.x / 2);
        const int cy = static_cast<int>(boite.position.y + boite.size.y / 2);
        sf::Event::MouseButtonReleased relache;
        relache.button = sf::Mouse::Button::Left;
        relache.position = {cx, cy};
        if (!Fonctions::collisionSourisSprite(cx, cy, bouton))
            echec("the start button has no opaque pixel at its centre");
        m_systeme->checkEvent(relache);
        if (!enJeu())
            echec("the start button did not start a game");
    }

    void diriger()
    {
        const auto [c, l] = m_grille.case_(serpent().getPosition());
        const auto [c2, l2] = m_grille.suivante(c, l);
        const int voulue = c2 > c   ? Personnage::DROITE
                           : c2 < c ? Personnage::GAUCHE
                           : l2 > l ? Personnage::BAS
                                    : Personnage::HAUT;
        if (voulue == serpent().getDirection(0))
            return;
        m_systeme->checkEvent(touche(flecheDe(voulue)));
    }

    RessourceManager& m_manager;
    std::unique_ptr<InfSystem> m_systeme;
    Grille m_grille{};
};

struct Banc
{
    sf::RenderWindow fenetre;
    std::unique_ptr<RessourceManager> manager;
    // One game at a time, kept while the benchmarks ask for the same one.
    std::pair<int, int> cle{-1, 0};
    std::unique_ptr<Partie> partie;
};
Banc* g_banc = nullptr;

Partie& partie(int mode, int longueur)
{
    const std::pair<int, int> cle(mode, longueur);
    if (g_banc->cle != cle || !g_banc->partie)
    {
        g_banc->partie.reset();
        g_banc->partie =
            std::make_unique<Partie>(g_banc->fenetre, *g_banc->manager, MODES_BANC[mode], longueur);
        g_banc->cle = cle;
    }
    return *g_banc->partie;
}

struct Mesure
{
    double msJeu = 0.0;
    double msNu = 0.0;
    double allocationsJeu = 0.0;
    double allocationsNu = 0.0;
};
std::map<std::pair<int, int>, Mesure> g_mesures;

using Montre = std::chrono::steady_clock;

double millisecondes(Montre::time_point debut, Montre::time_point fin)
{
    return std::chrono::duration<double, std::milli>(fin - debut).count();
}

double mediane(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Each iteration is a frame of the game, then a frame of the bare loop, each
// timed on its own: both meet the same machine, whatever else runs on it. The
// median frame keeps the figures clear of another program's bursts. The
// benchmark's own time column is the game's frame.
void Trame(benchmark::State& state, int mode, int longueur)
{
    Partie& p = partie(mode, longueur);
    const SceneNue scene = p.sceneNue();
    // Room set aside before counting, so that keeping the times allocates nothing.
    std::vector<double> jeu, nu;
    jeu.reserve(1 << 16);
    nu.reserve(1 << 16);
    std::uint64_t allocationsJeu = 0, allocationsNu = 0;
    for (auto _ : state)
    {
        const std::uint64_t a0 = CompteurAllocations::nombre();
        const auto t0 = Montre::now();
        p.trame();
        const auto t1 = Montre::now();
        const std::uint64_t a1 = CompteurAllocations::nombre();
        trameNue(g_banc->fenetre, scene);
        const auto t2 = Montre::now();
        allocationsJeu += a1 - a0;
        allocationsNu += CompteurAllocations::nombre() - a1;
        if (jeu.size() < jeu.capacity())
        {
            jeu.push_back(millisecondes(t0, t1));
            nu.push_back(millisecondes(t1, t2));
        }
        state.SetIterationTime(millisecondes(t0, t1) / 1000.0);
    }
    if (!p.enJeu())
        state.SkipWithError("the game ended during the measure");
    const double n = static_cast<double>(state.iterations());
    Mesure& m = g_mesures[{mode, longueur}];
    m.msJeu = mediane(jeu);
    m.msNu = mediane(nu);
    m.allocationsJeu = static_cast<double>(allocationsJeu) / n;
    m.allocationsNu = static_cast<double>(allocationsNu) / n;
    state.counters["jeu_ms"] = m.msJeu;
    state.counters["nu_ms"] = m.msNu;
    state.counters["x_nu"] = m.msNu > 0.0 ? m.msJeu / m.msNu : 0.0;
    state.counters["jeu_allocs"] = m.allocationsJeu;
    state.counters["nu_allocs"] = m.allocationsNu;
}

void imprimerTableau()
{
    if (g_mesures.empty())
        return;
    std::printf("\nOne frame, median ms (ratio to the bare loop drawing the same sprites):\n\n");
    std::printf("| cells |");
    for (const ModeBanc& m : MODES_BANC)
        std::printf(" %s |", m.nom);
    std::printf("\n|---|---|---|---|---|\n");
    for (int longueur : LONGUEURS)
    {
        std::printf("| %d |", longueur);
        for (int mode = 0; mode < static_cast<int>(std::size(MODES_BANC)); ++mode)
        {
            const auto trouve = g_mesures.find({mode, longueur});
            if (trouve == g_mesures.end() || trouve->second.msJeu <= 0.0)
                std::printf(" - |");
            else if (trouve->second.msNu <= 0.0)
                std::printf(" %.2f ms |", trouve->second.msJeu);
            else
                std::printf(" %.2f ms (%.2f x, bare %.2f) |", trouve->second.msJeu,
                            trouve->second.msJeu / trouve->second.msNu, trouve->second.msNu);
        }
        std::printf("\n");
    }
}

// Frames of play with their allocations sorted, for each game measured above.
// A steady frame is one with no text refresh, no pickup replacement and no
// allocating question about the sound device.
void trierAllocations()
{
    std::printf("\nHeap allocations (operator new) per frame of play, %d frames each:\n\n",
                TRAMES_TRIEES);
    std::printf("| mode | cells | steady frames | game code per steady frame | libraries per "
                "steady frame | score text refresh (frames, allocs each) | frame-rate text "
                "refresh | pickup replacement | sound device question |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    using Comptes = std::array<std::uint64_t, CompteurAllocations::NOMBRE_ORIGINES>;
    for (const auto& mesure : g_mesures)
    {
        const auto [mode, longueur] = mesure.first;
        Partie& p = partie(mode, longueur);
        Comptes stables{};
        int tramesStables = 0;
        Comptes rares{};
        int tramesRares[CompteurAllocations::CODE_DU_JEU] = {};
        for (int i = 0; i < TRAMES_TRIEES; ++i)
        {
            CompteurAllocations::remettreAZero();
            CompteurAllocations::commencerTri();
            p.trame();
            CompteurAllocations::arreterTri();
            const Comptes c = CompteurAllocations::parOrigine();
            bool stable = true;
            for (int o = 0; o < CompteurAllocations::CODE_DU_JEU; ++o)
                if (c[o] > 0)
                {
                    stable = false;
                    ++tramesRares[o];
                    rares[o] += c[o];
                }
            if (stable)
            {
                ++tramesStables;
                for (std::size_t o = 0; o < c.size(); ++o)
                    stables[o] += c[o];
            }
        }
        const auto parTrame = [](std::uint64_t total, int trames)
        { return trames > 0 ? static_cast<double>(total) / trames : 0.0; };
        std::printf("| %s | %d | %d | %.2f | %.2f |", MODES_BANC[mode].nom, longueur, tramesStables,
                    parTrame(stables[CompteurAllocations::CODE_DU_JEU], tramesStables),
                    parTrame(stables[CompteurAllocations::BIBLIOTHEQUES], tramesStables));
        for (int o = 0; o < CompteurAllocations::CODE_DU_JEU; ++o)
            std::printf(" %d, %.1f |", tramesRares[o], parTrame(rares[o], tramesRares[o]));
        std::printf("\n");
        std::fflush(stdout);
    }
    const std::vector<CompteurAllocations::Site> sites = CompteurAllocations::sitesDuJeu();
    if (sites.empty())
        std::printf("\nNo allocation came from the game's own code outside the refreshes and "
                    "pickup replacements.\n");
    else
        std::printf("\n");
    for (const CompteurAllocations::Site& s : sites)
        std::printf("%s allocating: %s (%llu in all)\n",
                    s.origine == CompteurAllocations::QUESTION_APPAREIL ? "sound device question"
                                                                        : "game code, steady frame",
                    s.fonction.c_str(), static_cast<unsigned long long>(s.nombre));
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The music's stream and the device's mixing would take a core from the
    // renderer, and the bare loop plays none: the game plays to the audio
    // library's silent device, and its manager is told there is no sound
    // device, so that it starts no stream at all.
    jouerEnSilence();
    RessourceManager::setDetectionSon([]() { return false; });
    // A game without a sound device asks the system each second whether one
    // came: the question is asked as the game asks it, and its answer is
    // always no, so that a sound server on the machine never brings the
    // music in.
    RessourceManager::setRetourSon(
        []()
        {
            benchmark::DoNotOptimize(Plateforme::appareilAudioPeutRevenir());
            return false;
        });
    if (!Plateforme::ecranDisponible())
        return 1;
    if (!std::filesystem::is_directory(Fonctions::DOSSIER_DONNEES))
        echec("run it from the folder that holds data/ (the repository's root)");

    Horloge::utiliserTempsManuel();
    Banc banc;
    g_banc = &banc;
    Plateforme::creerFenetre(banc.fenetre, InfSystem::TITRE_JEU,
                             sf::Style::Titlebar | sf::Style::Close);
    banc.fenetre.setFramerateLimit(0);
    laisserEvenementsCreation(banc.fenetre);
    {
        std::streambuf* erreurs = std::cerr.rdbuf(nullptr);
        banc.manager = std::make_unique<RessourceManager>();
        std::cerr.rdbuf(erreurs);
    }

    for (int mode = 0; mode < static_cast<int>(std::size(MODES_BANC)); ++mode)
        for (int longueur : LONGUEURS)
        {
            const std::string nom =
                std::string("trame/") + MODES_BANC[mode].nom + "/" + std::to_string(longueur);
            benchmark::RegisterBenchmark(nom.c_str(), Trame, mode, longueur)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2.0);
        }
    benchmark::RunSpecifiedBenchmarks();
    imprimerTableau();
    trierAllocations();
    benchmark::Shutdown();

    banc.partie.reset();
    Horloge::utiliserTempsReel();
    return 0;
}

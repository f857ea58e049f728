/*
 * Replaces the global operator new and delete: an allocation adds one to an atomic total, then
 * goes to malloc or aligned_alloc. While sorting is on, the thread that switched it on also walks
 * its own call stack and files the allocation under one origin. The origin tallies and the site
 * table are plain globals written by that thread, so use them from there in this order:
 * commencerTri, the code to measure, arreterTri, then parOrigine or sitesDuJeu.
 */
#include "compteur_allocations.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>
#include <pthread.h>

namespace
{
std::atomic<std::uint64_t> g_nombre{0};
std::atomic<bool> g_tri{false};
pthread_t g_filTrie;
// The stack walk itself may allocate the first time (the unwinder loads);
// those allocations are not sorted again.
thread_local bool t_dansLeTri = false;
const void* g_baseProgramme = nullptr;
std::array<std::uint64_t, CompteurAllocations::NOMBRE_ORIGINES> g_parOrigine{};

// Functions of the game found up the stack, by their mangled names: their
// allocations are the rare ones (text refreshes, a pickup's replacement).
struct Motif
{
    // Part of a mangled name, in which a length precedes each identifier. The 8 in 5Score8afficher
    // keeps Score::afficherScores out, since that one contains 14afficherScores.
    const char* nom;
    CompteurAllocations::Origine origine;
};
const Motif MOTIFS[] = {
    {"5Score8afficher", CompteurAllocations::TEXTE_HUD},
    {"9InfSystem13rafraichirFPS", CompteurAllocations::TEXTE_FPS},
    {"3Map12actionEntity", CompteurAllocations::REMPLACEMENT_PASTILLE},
    {"3Map11creerEntity", CompteurAllocations::REMPLACEMENT_PASTILLE},
};

// Fixed room, so that noting a site never allocates.
struct SiteBrut
{
    const void* adresse;
    const char* nom;
    std::uint64_t nombre;
};
SiteBrut g_sites[64];
std::size_t g_nombreSites = 0;

// The search goes by the function's start address, so several call points in one function share an
// entry. Functions without a symbol have a null address and fall together into one entry. Once the
// 64 places are taken, new functions are dropped while known ones go on counting.
void noterSite(const Dl_info& info)
{
    for (std::size_t i = 0; i < g_nombreSites; ++i)
        if (g_sites[i].adresse == info.dli_saddr)
        {
            ++g_sites[i].nombre;
            return;
        }
    if (g_nombreSites < std::size(g_sites))
        g_sites[g_nombreSites++] = {info.dli_saddr, info.dli_sname, 1};
}

bool dansLaBibliothequeCpp(const Dl_info& info)
{
    return info.dli_fname != nullptr && std::strstr(info.dli_fname, "libstdc++") != nullptr;
}

// Frame 0 is this function, frame 1 the operator new that called it.
[[gnu::noinline]] void trier()
{
    void* pile[64];
    const int n = backtrace(pile, static_cast<int>(std::size(pile)));
    bool premierTrouve = false;
    bool premierDuProgramme = false;
    Dl_info premier{};
    // The walk goes from the innermost caller outwards, and a name from MOTIFS ends it wherever it
    // turns up: a string grown by the library inside Score::afficher counts as TEXTE_HUD. The
    // first caller outside libstdc++ is only remembered, and decides when no such name is found.
    for (int i = 2; i < n; ++i)
    {
        Dl_info info{};
        if (dladdr(pile[i], &info) == 0)
            continue;
        const bool duProgramme = info.dli_fbase == g_baseProgramme;
        if (duProgramme && info.dli_sname != nullptr)
            for (const Motif& motif : MOTIFS)
                if (std::strstr(info.dli_sname, motif.nom) != nullptr)
                {
                    ++g_parOrigine[motif.origine];
                    return;
                }
        if (!premierTrouve && !dansLaBibliothequeCpp(info))
        {
            premierTrouve = true;
            premierDuProgramme = duProgramme;
            premier = info;
        }
    }
    if (premierDuProgramme)
    {
        ++g_parOrigine[CompteurAllocations::CODE_DU_JEU];
        noterSite(premier);
    }
    else
    {
        // Also reached when no frame could be resolved, as premierDuProgramme is then still false.
        ++g_parOrigine[CompteurAllocations::BIBLIOTHEQUES];
    }
}

inline void compter()
{
    g_nombre.fetch_add(1, std::memory_order_relaxed);
    if (g_tri.load(std::memory_order_relaxed) && !t_dansLeTri &&
        pthread_equal(pthread_self(), g_filTrie))
    {
        t_dansLeTri = true;
        trier();
        t_dansLeTri = false;
    }
}

void* allouer(std::size_t taille)
{
    // malloc(0) may return null, which would pass for a lack of memory here.
    if (void* p = std::malloc(taille != 0 ? taille : 1))
        return p;
    throw std::bad_alloc();
}

void* allouerAligne(std::size_t taille, std::align_val_t alignement)
{
    // A size of 20 with an alignment of 16 gives (20 + 15) / 16 * 16 = 32; a size of 0 stays 0 and
    // is replaced by one full alignment below.
    const std::size_t a = static_cast<std::size_t>(alignement);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t arrondie = (taille + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, arrondie != 0 ? arrondie : a))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t taille)
{
    compter();
    return allouer(taille);
}

void* operator new[](std::size_t taille)
{
    compter();
    return allouer(taille);
}

void* operator new(std::size_t taille, const std::nothrow_t&) noexcept
{
    compter();
    // This form reports failure with null, so it bypasses allouer, which throws.
    return std::malloc(taille != 0 ? taille : 1);
}

void* operator new[](std::size_t taille, const std::nothrow_t&) noexcept
{
    compter();
    return std::malloc(taille != 0 ? taille : 1);
}

void* operator new(std::size_t taille, std::align_val_t alignement)
{
    compter();
    return allouerAligne(taille, alignement);
}

void* operator new[](std::size_t taille, std::align_val_t alignement)
{
    compter();
    return allouerAligne(taille, alignement);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

std::uint64_t CompteurAllocations::nombre()
{
    return g_nombre.load(std::memory_order_relaxed);
}

void CompteurAllocations::commencerTri()
{
    if (g_baseProgramme == nullptr)
    {
        Dl_info info{};
        // The load address of the module holding this very function is what trier compares each
        // frame with, to tell the program from its libraries.
        dladdr(reinterpret_cast<const void*>(&CompteurAllocations::nombre), &info);
        g_baseProgramme = info.dli_fbase;
        // The first stack walk loads the unwinder: do it before sorting.
        void* pile[4];
        backtrace(pile, 4);
    }
    g_filTrie = pthread_self();
    g_tri.store(true);
}

void CompteurAllocations::arreterTri()
{
    g_tri.store(false);
}

std::array<std::uint64_t, CompteurAllocations::NOMBRE_ORIGINES> CompteurAllocations::parOrigine()
{
    return g_parOrigine;
}

void CompteurAllocations::remettreAZero()
{
    // The total and the site table are left alone, so sites add up over all the sorted stretches.
    g_parOrigine.fill(0);
}

std::vector<CompteurAllocations::Site> CompteurAllocations::sitesDuJeu()
{
    std::vector<Site> sites;
    for (std::size_t i = 0; i < g_nombreSites; ++i)
    {
        const SiteBrut& s = g_sites[i];
        std::string nom = s.nom != nullptr ? s.nom : "(a function of the program without a name)";
        int etat = 0;
        // __cxa_demangle returns a malloc'd buffer that the caller must free, or null for text
        // that is no mangled name, such as the placeholder above, which is then kept as it is.
        if (char* lisible = abi::__cxa_demangle(nom.c_str(), nullptr, nullptr, &etat))
        {
            nom = lisible;
            std::free(lisible);
        }
        sites.push_back({nom, s.nombre});
    }
    return sites;
}

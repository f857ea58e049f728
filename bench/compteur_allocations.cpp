#include "compteur_allocations.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <link.h>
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
// Where the program is loaded: its debug information speaks of addresses
// before that shift.
std::uintptr_t g_decalageProgramme = 0;
std::array<std::uint64_t, CompteurAllocations::NOMBRE_ORIGINES> g_parOrigine{};

// Our compile units' code, as the program's addresses before the shift,
// sorted and merged.
struct Plage
{
    std::uintptr_t debut;
    std::uintptr_t fin;
};
std::vector<Plage> g_notreCode;

template <typename T> bool lire(std::istream& fichier, std::uint64_t position, T& valeur)
{
    fichier.seekg(static_cast<std::streamoff>(position));
    return static_cast<bool>(fichier.read(reinterpret_cast<char*>(&valeur), sizeof valeur));
}

template <typename T> T lireDans(const std::vector<char>& octets, std::size_t position)
{
    T valeur{};
    std::memcpy(&valeur, octets.data() + position, sizeof valeur);
    return valeur;
}

// The address ranges that .debug_aranges gives each compile unit of the
// program file; empty when it has no such section (no debug information, or
// the section compressed).
std::vector<Plage> plagesCompilees(const std::string& programme)
{
    std::vector<Plage> plages;
    std::ifstream fichier(programme, std::ios::binary);
    Elf64_Ehdr entete{};
    if (!lire(fichier, 0, entete) || std::memcmp(entete.e_ident, ELFMAG, SELFMAG) != 0 ||
        entete.e_ident[EI_CLASS] != ELFCLASS64 || entete.e_shstrndx == SHN_UNDEF)
        return plages;
    std::vector<Elf64_Shdr> sections(entete.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (!lire(fichier, entete.e_shoff + i * sizeof(Elf64_Shdr), sections[i]))
            return plages;
    const auto contenu = [&fichier](const Elf64_Shdr& section)
    {
        std::vector<char> octets(section.sh_size);
        fichier.seekg(static_cast<std::streamoff>(section.sh_offset));
        fichier.read(octets.data(), static_cast<std::streamsize>(octets.size()));
        if (!fichier)
            octets.clear();
        return octets;
    };
    const std::vector<char> noms = contenu(sections.at(entete.e_shstrndx));
    std::vector<char> aranges;
    for (const Elf64_Shdr& section : sections)
        if (section.sh_name < noms.size() &&
            std::strcmp(noms.data() + section.sh_name, ".debug_aranges") == 0 &&
            (section.sh_flags & SHF_COMPRESSED) == 0)
            aranges = contenu(section);

    // Each unit: its length (32 bits, or 64 after 0xffffffff), version,
    // offset into .debug_info, address and segment sizes, then (address,
    // length) pairs aligned on twice the address size, ended by a null pair.
    std::size_t position = 0;
    while (position + 4 <= aranges.size())
    {
        const std::size_t debutUnite = position;
        std::uint64_t longueur = lireDans<std::uint32_t>(aranges, position);
        std::size_t tailleDecalage = 4;
        position += 4;
        if (longueur == 0xffffffffu)
        {
            if (position + 8 > aranges.size())
                break;
            longueur = lireDans<std::uint64_t>(aranges, position);
            tailleDecalage = 8;
            position += 8;
        }
        const std::size_t finUnite = position + longueur;
        if (longueur > aranges.size() || finUnite > aranges.size())
            break;
        position += 2 + tailleDecalage;
        const unsigned tailleAdresse = static_cast<unsigned char>(aranges[position]);
        const unsigned tailleSegment = static_cast<unsigned char>(aranges[position + 1]);
        position += 2;
        if (tailleAdresse == 8 && tailleSegment == 0)
        {
            position = debutUnite + (position - debutUnite + 15) / 16 * 16;
            for (; position + 16 <= finUnite; position += 16)
            {
                const auto adresse = lireDans<std::uint64_t>(aranges, position);
                const auto taille = lireDans<std::uint64_t>(aranges, position + 8);
                // A null address is a function the linker dropped (a second
                // copy of an inline one).
                if (adresse != 0 && taille != 0)
                    plages.push_back({adresse, adresse + taille});
            }
        }
        position = finUnite;
    }

    std::sort(plages.begin(), plages.end(),
              [](const Plage& a, const Plage& b) { return a.debut < b.debut; });
    std::vector<Plage> fusionnees;
    for (const Plage& p : plages)
        if (!fusionnees.empty() && p.debut <= fusionnees.back().fin)
            fusionnees.back().fin = std::max(fusionnees.back().fin, p.fin);
        else
            fusionnees.push_back(p);
    return fusionnees;
}

bool estNotreCode(std::uintptr_t adresse)
{
    const std::uintptr_t a = adresse - g_decalageProgramme;
    const auto apres =
        std::upper_bound(g_notreCode.begin(), g_notreCode.end(), a,
                         [](std::uintptr_t x, const Plage& p) { return x < p.debut; });
    return apres != g_notreCode.begin() && a < std::prev(apres)->fin;
}

// Functions of the game found up the stack, by their mangled names: their
// allocations are the rare ones (text refreshes, a pickup's replacement, the
// sound device question).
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
    {"16RessourceManager16chercherAppareil", CompteurAllocations::QUESTION_APPAREIL},
};

// Fixed room, so that noting a site never allocates. A site is a call's
// return address in our code, noted for the origin it counted in.
struct SiteBrut
{
    std::uintptr_t adresse;
    const char* nom;
    CompteurAllocations::Origine origine;
    std::uint64_t nombre;
};
SiteBrut g_sites[64];
std::size_t g_nombreSites = 0;

void noterSite(std::uintptr_t adresse, const char* nom, CompteurAllocations::Origine origine)
{
    for (std::size_t i = 0; i < g_nombreSites; ++i)
        if (g_sites[i].adresse == adresse && g_sites[i].origine == origine)
        {
            ++g_sites[i].nombre;
            return;
        }
    if (g_nombreSites < std::size(g_sites))
        g_sites[g_nombreSites++] = {adresse, nom, origine, 1};
}

bool dansLaBibliothequeCpp(const Dl_info& info)
{
    return info.dli_fname != nullptr && std::strstr(info.dli_fname, "libstdc++") != nullptr;
}

bool commencePar(const char* nom, const char* debut)
{
    return std::strncmp(nom, debut, std::strlen(debut)) == 0;
}

// The C++ library's templates, made in whichever compile unit used them
// first: the allocation is their caller's.
bool patronDeLaBibliothequeCpp(const char* nom)
{
    for (const char* espace :
         {"_ZNSt", "_ZNKSt", "_ZSt", "_ZNSa", "_ZNKSa", "_ZN9__gnu_cxx", "_ZNK9__gnu_cxx"})
        if (commencePar(nom, espace))
            return true;
    return false;
}

// SFML's inline functions are compiled in our units too, but are SFML's.
bool deSfml(const char* nom)
{
    return commencePar(nom, "_ZN2sf") || commencePar(nom, "_ZNK2sf");
}

// Frame 0 is this function, frame 1 the operator new that called it. The
// stack holds return addresses: the call lies one byte before.
[[gnu::noinline]] void trier()
{
    void* pile[64];
    const int n = backtrace(pile, static_cast<int>(std::size(pile)));
    bool premierTrouve = false;
    bool premierNotre = false;
    std::uintptr_t premier = 0;
    const char* nomPremier = nullptr;
    const Motif* rare = nullptr;
    for (int i = 2; i < n && rare == nullptr; ++i)
    {
        const std::uintptr_t adresse = reinterpret_cast<std::uintptr_t>(pile[i]) - 1;
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(adresse), &info) == 0)
            continue;
        const bool notre = info.dli_fbase == g_baseProgramme && estNotreCode(adresse);
        if (notre && info.dli_sname != nullptr)
            for (const Motif& motif : MOTIFS)
                if (std::strstr(info.dli_sname, motif.nom) != nullptr)
                    rare = &motif;
        if (!premierTrouve && !dansLaBibliothequeCpp(info) &&
            (info.dli_sname == nullptr || !patronDeLaBibliothequeCpp(info.dli_sname)))
        {
            premierTrouve = true;
            premierNotre = notre && (info.dli_sname == nullptr || !deSfml(info.dli_sname));
            premier = adresse;
            nomPremier = info.dli_sname;
        }
    }
    const CompteurAllocations::Origine origine = rare != nullptr ? rare->origine
                                                 : premierNotre
                                                     ? CompteurAllocations::CODE_DU_JEU
                                                     : CompteurAllocations::BIBLIOTHEQUES;
    ++g_parOrigine[origine];
    // Where the game's code allocates, in steady frames and in the question
    // about the sound device, which has no text or pickup to show for it.
    if (premierNotre && (origine == CompteurAllocations::CODE_DU_JEU ||
                         origine == CompteurAllocations::QUESTION_APPAREIL))
        noterSite(premier, nomPremier, origine);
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
        link_map* programme = nullptr;
        dladdr1(reinterpret_cast<const void*>(&CompteurAllocations::nombre), &info,
                reinterpret_cast<void**>(&programme), RTLD_DL_LINKMAP);
        g_baseProgramme = info.dli_fbase;
        g_decalageProgramme = programme != nullptr ? programme->l_addr : 0;
        g_notreCode = plagesCompilees(std::filesystem::read_symlink("/proc/self/exe"));
        if (g_notreCode.empty())
        {
            std::cerr << "The game's code cannot be told from SFML's without the program's debug "
                         "information (.debug_aranges): build it with "
                         "-DCMAKE_BUILD_TYPE=RelWithDebInfo.\n";
            std::exit(1);
        }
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

namespace
{
// What addr2line says of an address of the program: the function and its
// source line, and the functions it was inlined into, leaving out those of
// the system's headers (the C++ library's) when any of ours remains; empty
// without addr2line.
std::string selonAddr2line(const std::string& programme, std::uintptr_t adresse)
{
    if (programme.find('\'') != std::string::npos)
        return {};
    char commande[4200];
    std::snprintf(commande, sizeof commande, "addr2line -C -f -i -p -e '%s' 0x%llx 2>/dev/null",
                  programme.c_str(), static_cast<unsigned long long>(adresse));
    FILE* sortie = popen(commande, "r");
    if (sortie == nullptr)
        return {};
    std::vector<std::string> lignes;
    char ligne[4096];
    while (std::fgets(ligne, sizeof ligne, sortie) != nullptr)
    {
        std::string l(ligne);
        while (!l.empty() && (l.back() == '\n' || l.back() == ' '))
            l.pop_back();
        l.erase(0, l.find_first_not_of(' '));
        const std::string enLigne = "(inlined by) ";
        if (l.rfind(enLigne, 0) == 0)
            l.erase(0, enLigne.size());
        lignes.push_back(l);
    }
    pclose(sortie);
    if (lignes.empty() || lignes.front().rfind("??", 0) == 0)
        return {};
    std::string texte;
    for (const std::string& l : lignes)
        if (l.find(" at /usr/include/") == std::string::npos)
            texte += (texte.empty() ? "" : ", inlined in ") + l;
    return texte.empty() ? lignes.front() : texte;
}
} // namespace

std::vector<CompteurAllocations::Site> CompteurAllocations::sitesDuJeu()
{
    std::vector<Site> sites;
    const std::string programme = std::filesystem::read_symlink("/proc/self/exe");
    for (std::size_t i = 0; i < g_nombreSites; ++i)
    {
        const SiteBrut& s = g_sites[i];
        std::string nom = selonAddr2line(programme, s.adresse - g_decalageProgramme);
        if (nom.empty())
        {
            nom = s.nom != nullptr ? s.nom : "(a function of the program without a name)";
            int etat = 0;
            if (char* lisible = abi::__cxa_demangle(nom.c_str(), nullptr, nullptr, &etat))
            {
                nom = lisible;
                std::free(lisible);
            }
        }
        sites.push_back({nom, s.origine, s.nombre});
    }
    return sites;
}

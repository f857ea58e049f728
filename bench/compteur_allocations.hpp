#ifndef ZORLANE_BENCH_COMPTEUR_ALLOCATIONS_HPP
#define ZORLANE_BENCH_COMPTEUR_ALLOCATIONS_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Counts every operator new of the program that links this unit (it replaces
// the global operator new), and on request sorts the main thread's ones by
// where they come from, looking up the call stack.
//
// The C side of the drivers (Mesa, Xlib, OpenAL) allocates with malloc and
// is not counted: what is counted is what C++ code asks for, ours and SFML's.
class CompteurAllocations
{
  public:
    // Where an allocation comes from. The first three are the game's text
    // refreshes and pickup replacements, found anywhere up the stack; then the
    // game's own code (the first caller outside the C++ library lies in this
    // program) and the libraries (it lies in SFML or another library).
    enum Origine
    {
        TEXTE_HUD,
        TEXTE_FPS,
        REMPLACEMENT_PASTILLE,
        CODE_DU_JEU,
        BIBLIOTHEQUES,
        NOMBRE_ORIGINES
    };

    CompteurAllocations() = delete;

    // Every operator new so far, in every thread.
    static std::uint64_t nombre();

    // Sorting is slow (a stack walk per allocation): only while asked for.
    static void commencerTri();
    static void arreterTri();
    // The main thread's allocations by origin since the last reset.
    static std::array<std::uint64_t, NOMBRE_ORIGINES> parOrigine();
    static void remettreAZero();

    // The functions of the game's own code that allocated, with their counts
    // since the program started sorting.
    struct Site
    {
        std::string fonction;
        std::uint64_t nombre;
    };
    static std::vector<Site> sitesDuJeu();
};

#endif

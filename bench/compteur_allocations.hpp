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
// The C side of the libraries (Mesa, Xlib, miniaudio) allocates with malloc
// and is not counted: what is counted is what C++ code asks for, ours and
// SFML's.
//
// SFML may be linked into the program itself (it is built as static
// libraries where the system has no SFML 3.1), so "in the program" does not
// make code ours: ours is the code compiled with debug information (the
// program's compile units listed in its .debug_aranges), which SFML, built
// for release, is not. A build without debug information cannot be sorted.
class CompteurAllocations
{
  public:
    // Where an allocation comes from. Those before CODE_DU_JEU are the game's
    // rare events, found anywhere up the stack: its text refreshes, a
    // pickup's replacement, and the question a game without a sound device
    // asks the system each second. Then the game's own code (the first caller
    // outside the C++ library and its templates is code of ours) and the
    // libraries (it is SFML's or another library's).
    enum Origine
    {
        TEXTE_HUD,
        TEXTE_FPS,
        REMPLACEMENT_PASTILLE,
        QUESTION_APPAREIL,
        CODE_DU_JEU,
        BIBLIOTHEQUES,
        NOMBRE_ORIGINES
    };

    CompteurAllocations() = delete;

    // Every operator new so far, in every thread.
    static std::uint64_t nombre();

    // Sorting is slow (a stack walk per allocation): only while asked for.
    // The first call reads the program's compile units, and stops the
    // program with a message when it has none.
    static void commencerTri();
    static void arreterTri();
    // The main thread's allocations by origin since the last reset.
    static std::array<std::uint64_t, NOMBRE_ORIGINES> parOrigine();
    static void remettreAZero();

    // The places in the game's own code that allocated outside the text
    // refreshes and pickup replacements (the function and its source line, as
    // addr2line tells them from the program's debug information, else the
    // function's name alone), with their origin (CODE_DU_JEU or
    // QUESTION_APPAREIL) and their counts since the program started sorting.
    struct Site
    {
        std::string fonction;
        Origine origine;
        std::uint64_t nombre;
    };
    static std::vector<Site> sitesDuJeu();
};

#endif

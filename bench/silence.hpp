#ifndef ZORLANE_BENCH_SILENCE_HPP
#define ZORLANE_BENCH_SILENCE_HPP

#include "plateforme.hpp"

#include <cstdlib>

// The benchmarks play nothing: before their first resource manager, the
// sound goes to the audio library's silent device, as the game's switch asks,
// so that neither a sound server nor its absence weighs on the figures.
inline void jouerEnSilence()
{
    static const bool fait = []
    {
        setenv(Plateforme::VARIABLE_AUDIO, "null", 1);
        Plateforme::preparer();
        return true;
    }();
    (void)fait;
}

#endif

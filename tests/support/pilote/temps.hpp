#ifndef ZORLANE_TESTS_PILOTE_TEMPS_HPP
#define ZORLANE_TESTS_PILOTE_TEMPS_HPP

#include <chrono>

namespace pilote
{
// The machine's steady clock. Within the pilot the name hides the game's
// own Horloge, which the pilot has no use for.
using Horloge = std::chrono::steady_clock;

inline double secondesDepuis(Horloge::time_point debut)
{
    return std::chrono::duration<double>(Horloge::now() - debut).count();
}
} // namespace pilote

#endif

#ifndef ZORLANE_TESTS_PILOTE_TEMPS_JEU_HPP
#define ZORLANE_TESTS_PILOTE_TEMPS_JEU_HPP

#include "temps.hpp"

#include <sys/types.h>
#include <utility>
#include <vector>

namespace pilote
{
// The game's time: the clock's seconds, less those in which the game's main
// thread, or the display server it draws through, was ready to run and waited
// for a processor (the kernel counts them). The tests that play through the
// pilot run niced, behind the others: on a busy machine the game then waits
// for a processor most of the time, and a wait limited in the clock's seconds
// would blame the game for the machine. A game that is stuck, busy or asleep,
// is still caught: its time runs on. Only the main threads count: the
// renderer's helpers wake together and wait for each other's processor even
// on an idle machine, while the game's main thread barely waits there.
class TempsJeu
{
  public:
    // The game's process; the display server's is read from its lock file.
    explicit TempsJeu(pid_t jeu);

    // Seconds of the game's time since the pilot started. It reads the
    // kernel's counts as they stand, hence no const.
    double maintenant();
    double depuis(double debut)
    {
        return maintenant() - debut;
    }
    // Seconds the game and the display server waited for a processor so far.
    double attente() const
    {
        return static_cast<double>(m_attente) / 1e9;
    }

  private:
    void relever();

    // The game's and the display server's main threads, and what each had
    // waited at the last look (nanoseconds).
    std::vector<std::pair<pid_t, long long>> m_fils;
    long long m_attente = 0;
    Horloge::time_point m_debut;
    double m_dernier = 0.0;
};
} // namespace pilote

#endif

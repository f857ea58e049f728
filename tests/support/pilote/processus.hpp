#ifndef ZORLANE_TESTS_PILOTE_PROCESSUS_HPP
#define ZORLANE_TESTS_PILOTE_PROCESSUS_HPP

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace pilote
{
// The game as a child process: its stderr is read (counted, the start kept)
// by a thread of its own so that it can never block on a full pipe.
class Processus
{
  public:
    explicit Processus(const std::vector<std::string>& commande);
    ~Processus();
    Processus(const Processus&) = delete;
    Processus& operator=(const Processus&) = delete;

    pid_t pid() const
    {
        return m_pid;
    }

    // Reaps the game once it has ended, which is why it is no const query.
    bool enCours();
    void tuer();

    int code() const
    {
        return m_code;
    }
    std::size_t octetsErreur() const
    {
        return m_octets;
    }
    // Whether the game wrote so much on stderr that it was stopped.
    bool inonde() const;
    std::string debutErreur() const;
    // What each of the game's threads is doing (running, or where in the
    // kernel it sleeps): for the message of a test that gave up on it.
    std::string decrireFils() const;

  private:
    void lire(int fd);

    pid_t m_pid = -1;
    bool m_fini = false;
    int m_code = -1;
    std::thread m_lecteur;
    std::atomic<std::size_t> m_octets{0};
    mutable std::mutex m_mutex;
    std::string m_debut;
};
} // namespace pilote

#endif

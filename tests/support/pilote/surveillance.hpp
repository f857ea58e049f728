#ifndef ZORLANE_TESTS_PILOTE_SURVEILLANCE_HPP
#define ZORLANE_TESTS_PILOTE_SURVEILLANCE_HPP

#include <string>

namespace pilote
{
// Whether the game opened one file, from the kernel's file events.
class Surveillance
{
  public:
    // An empty name watches nothing.
    explicit Surveillance(const std::string& fichier);
    ~Surveillance();
    Surveillance(const Surveillance&) = delete;
    Surveillance& operator=(const Surveillance&) = delete;

    bool active() const
    {
        return m_fd >= 0;
    }
    // Takes the events that came since the last call, which is why it is no const query.
    bool ouvert();

  private:
    int m_fd;
    bool m_ouvert = false;
};
} // namespace pilote

#endif

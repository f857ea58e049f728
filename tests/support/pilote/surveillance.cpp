/*
 * Remembers whether a file was opened: the constructor places a non-blocking inotify watch, and
 * the query drains the queued events into a flag that stays set.
 */
#include "surveillance.hpp"

#include <sys/inotify.h>
#include <unistd.h>

namespace pilote
{
Surveillance::Surveillance(const std::string& fichier)
    : m_fd(fichier.empty() ? -1 : inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd >= 0 && inotify_add_watch(m_fd, fichier.c_str(), IN_OPEN) < 0)
    {
        close(m_fd);
        m_fd = -1;
    }
}

Surveillance::~Surveillance()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool Surveillance::ouvert()
{
    // The kernel writes inotify_event records here, hence the alignment.
    alignas(inotify_event) char tampon[4096];
    while (m_fd >= 0 && read(m_fd, tampon, sizeof tampon) > 0)
        m_ouvert = true;
    return m_ouvert;
}
} // namespace pilote

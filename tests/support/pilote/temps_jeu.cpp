#include "temps_jeu.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace pilote
{
namespace
{
// The X server of $DISPLAY (":N" or ":N.S") writes its process in /tmp/.XN-lock.
pid_t serveurAffichage()
{
    const char* affichage = std::getenv("DISPLAY");
    if (affichage == nullptr || affichage[0] != ':')
        return -1;
    const std::string nom = affichage + 1;
    std::ifstream verrou("/tmp/.X" + nom.substr(0, nom.find('.')) + "-lock");
    long pid = -1;
    return verrou >> pid && pid > 0 ? static_cast<pid_t>(pid) : -1;
}
} // namespace

TempsJeu::TempsJeu(pid_t jeu) : m_fils{{jeu, 0}}, m_debut(Horloge::now())
{
    const pid_t serveur = serveurAffichage();
    if (serveur > 0)
        m_fils.push_back({serveur, 0});
    // What they waited before the pilot started is no part of the run.
    relever();
    m_attente = 0;
}

double TempsJeu::maintenant()
{
    relever();
    // The two may wait at the same moment, which is counted twice: the
    // game's time then stands still rather than runs back.
    m_dernier = std::max(m_dernier, secondesDepuis(m_debut) - attente());
    return m_dernier;
}

// /proc/PID/task/PID/schedstat, the main thread's: time on a processor, time
// waiting for one (nanoseconds), time slices. A process that has ended adds
// nothing more.
void TempsJeu::relever()
{
    for (auto& [pid, vu] : m_fils)
    {
        const std::string id = std::to_string(pid);
        std::ifstream f("/proc/" + id + "/task/" + id + "/schedstat");
        long long surProcesseur = 0, enAttente = 0;
        if (!(f >> surProcesseur >> enAttente))
            continue;
        m_attente += std::max(0LL, enAttente - vu);
        vu = enAttente;
    }
}
} // namespace pilote

/*
 * Runs a command as a child process with its input and output on /dev/null and its stderr on a
 * pipe. A reader thread drains that pipe until it closes, while the owner polls for the end of the
 * child, which also collects its exit code. The two threads share the byte count, which is atomic,
 * and the first bytes of text, which the mutex guards.
 */
#include "processus.hpp"

#include <chrono>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace pilote
{
namespace
{
// Past this the game is flooding stderr: it is stopped rather than left to fill a disk.
const std::size_t PLAFOND_SORTIE = 4 * 1024 * 1024;
} // namespace

Processus::Processus(const std::vector<std::string>& commande)
{
    int tube[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy dup2 makes on
    // descriptor 2 does not inherit the flag and stays open.
    if (pipe2(tube, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    m_pid = fork();
    if (m_pid == 0)
    {
        const int nul = open("/dev/null", O_RDWR);
        dup2(nul, 0);
        dup2(nul, 1);
        dup2(tube[1], 2);
        std::vector<char*> argv;
        for (const std::string& a : commande)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held this write end, read would never report the end of the pipe and the
    // destructor's join would hang.
    close(tube[1]);
    m_lecteur = std::thread([this, fd = tube[0]] { lire(fd); });
}

Processus::~Processus()
{
    if (enCours())
        tuer();
    m_lecteur.join();
}

bool Processus::enCours()
{
    // A reaped child cannot be waited for again: waitpid would return -1, which the test below
    // takes for still running.
    if (m_fini)
        return false;
    int statut = 0;
    if (waitpid(m_pid, &statut, WNOHANG) != m_pid)
        return true;
    m_fini = true;
    // A death by signal becomes 128 plus its number, so SIGKILL (9) gives 137.
    m_code = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
    return false;
}

void Processus::tuer()
{
    kill(m_pid, SIGKILL);
    // The signal takes effect later, so this waits until the child is reaped and m_code is set.
    while (enCours())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool Processus::inonde() const
{
    return m_octets > PLAFOND_SORTIE;
}

std::string Processus::debutErreur() const
{
    std::lock_guard<std::mutex> verrou(m_mutex);
    return m_debut;
}

std::string Processus::decrireFils() const
{
    const std::string dossier = "/proc/" + std::to_string(m_pid) + "/task";
    const auto lireLigne = [](const std::string& chemin)
    {
        std::ifstream f(chemin);
        std::string ligne;
        std::getline(f, ligne);
        return ligne;
    };
    std::string texte;
    std::error_code erreur;
    for (const auto& tache : std::filesystem::directory_iterator(dossier, erreur))
    {
        const std::string chemin = tache.path().string();
        // The state is the field after the name, which is in parentheses
        // and may hold spaces.
        const std::string stat = lireLigne(chemin + "/stat");
        // The last parenthesis counts, as the name may hold some too: in "12 (a b) S" it is at 7
        // and the state at 9.
        const std::size_t fin = stat.rfind(')');
        const std::string etat =
            fin != std::string::npos && fin + 2 < stat.size() ? stat.substr(fin + 2, 1) : "?";
        std::string ligne = lireLigne(chemin + "/comm") + " " + etat;
        const std::string attente = lireLigne(chemin + "/wchan");
        if (etat != "R" && !attente.empty() && attente != "0")
            ligne += " in " + attente;
        texte += (texte.empty() ? "" : ", ") + ligne;
    }
    return texte.empty() ? "no thread to read" : texte;
}

void Processus::lire(int fd)
{
    char tampon[4096];
    ssize_t n;
    while ((n = read(fd, tampon, sizeof tampon)) > 0)
    {
        {
            std::lock_guard<std::mutex> verrou(m_mutex);
            // With 4000 bytes kept and 300 read, only 96 are added; the count below still takes
            // all 300.
            if (m_debut.size() < 4096)
                m_debut.append(tampon, std::min<std::size_t>(static_cast<std::size_t>(n),
                                                             4096 - m_debut.size()));
        }
        m_octets += static_cast<std::size_t>(n);
        if (m_octets > PLAFOND_SORTIE)
            kill(m_pid, SIGKILL);
    }
    close(fd);
}
} // namespace pilote

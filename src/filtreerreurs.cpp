#include "filtreerreurs.hpp"

#include "ressourcemanager.hpp"

#include <SFML/System/Err.hpp>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <unistd.h>

namespace
{
// The audio library's words for a sound device it could not open; the
// resource manager tells the player in the game's own line.
const char* const SANS_APPAREIL[] = {
    "Failed to open the audio device",
    "Failed to create the audio context",
};
const char* const DEBUT_BLOC_AUDIO = "An internal OpenAL call failed in ";
// OpenAL Soft's words, in its own log, when the sound server goes away
// during the run; the resource manager tells the player.
const char* const JOURNAL_AUDIO = "AL lib: (EE) ";
const char* const SERVEUR_PERDU[] = {
    "Received context failure!",
    "Received stream failure!",
};

// How the libraries name a file they could not read: the text before the
// quoted path (the reason follows it), and what kind of file it is.
struct EchecFichier
{
    const char* debut;
    const char* sorte;
    bool image;
};
const EchecFichier ECHECS_FICHIER[] = {
    {"Failed to load image \"", "picture", true},
    {"Failed to open sound file \"", "sound", false},
    {"Failed to load font \"", "font", false},
};

// A library line the game has nothing to say about: the game never asks for
// vertical sync, yet the window library reports that the display lacks it.
const char* const SANS_INTERET[] = {"Setting vertical sync not supported"};
// What a picture left empty by a broken file says when the game looks at its pixels.
const char* const IMAGE_VIDE = "Trying to access the pixels of an empty image";

bool commencePar(const std::string& ligne, const char* debut)
{
    return ligne.rfind(debut, 0) == 0;
}
} // namespace

FiltreErreurs::FiltreErreurs(std::ostream& sortie, bool journalAudio)
    : m_sortie(sortie), m_avant(sf::err().rdbuf(this))
{
    courant() = this;
    const char* choisi = std::getenv("ALSOFT_LOGFILE");
    int tube[2];
    if (!journalAudio || (choisi != nullptr && *choisi != '\0') || pipe2(tube, O_CLOEXEC) != 0)
        return;
    if (pipe2(m_reveil, O_CLOEXEC) != 0)
    {
        close(tube[0]);
        close(tube[1]);
        return;
    }
    // The library opens the file by this name; the writing end we hold is
    // left open for the run, the library's copy of it too.
    setenv("ALSOFT_LOGFILE", ("/proc/self/fd/" + std::to_string(tube[1])).c_str(), 1);
    m_journalAudio = tube[0];
    m_lecteur = std::thread([this] { lireJournalAudio(); });
}

FiltreErreurs::~FiltreErreurs()
{
    if (m_lecteur.joinable())
    {
        // The reading end stays open: the audio library may still write a
        // line as the program ends, and a pipe with no reader would kill it.
        const char fin = 0;
        if (write(m_reveil[1], &fin, 1) == 1)
        {
            m_lecteur.join();
            close(m_reveil[0]);
            close(m_reveil[1]);
        }
        else
        {
            m_lecteur.detach();
        }
    }
    courant() = nullptr;
    sf::err().rdbuf(m_avant);
    std::lock_guard<std::mutex> garde(m_verrou);
    if (!m_ligne.empty())
        traiterLigne(m_ligne);
    m_sortie.flush();
}

void FiltreErreurs::lireJournalAudio()
{
    pollfd attente[2] = {{m_journalAudio, POLLIN, 0}, {m_reveil[0], POLLIN, 0}};
    char morceau[512];
    for (;;)
    {
        if (poll(attente, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        if (attente[1].revents != 0)
            break;
        const ssize_t n = read(m_journalAudio, morceau, sizeof morceau);
        if (n <= 0)
            break;
        std::lock_guard<std::mutex> garde(m_verrou);
        for (ssize_t i = 0; i < n; ++i)
        {
            if (morceau[i] != '\n')
            {
                m_ligneAudio += morceau[i];
                continue;
            }
            traiterLigne(m_ligneAudio);
            m_ligneAudio.clear();
        }
        m_sortie.flush();
    }
}

FiltreErreurs*& FiltreErreurs::courant()
{
    static FiltreErreurs* filtre = nullptr;
    return filtre;
}

void FiltreErreurs::sonPerdu()
{
    if (FiltreErreurs* filtre = courant())
    {
        std::lock_guard<std::mutex> garde(filtre->m_verrou);
        filtre->m_sonAbsent = true;
    }
}

FiltreErreurs::int_type FiltreErreurs::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    std::lock_guard<std::mutex> garde(m_verrou);
    ajouter(traits_type::to_char_type(c));
    return c;
}

std::streamsize FiltreErreurs::xsputn(const char* s, std::streamsize n)
{
    std::lock_guard<std::mutex> garde(m_verrou);
    for (std::streamsize i = 0; i < n; ++i)
        ajouter(s[i]);
    return n;
}

int FiltreErreurs::sync()
{
    std::lock_guard<std::mutex> garde(m_verrou);
    m_sortie.flush();
    return 0;
}

void FiltreErreurs::ajouter(char c)
{
    if (c != '\n')
    {
        m_ligne += c;
        return;
    }
    traiterLigne(m_ligne);
    m_ligne.clear();
}

void FiltreErreurs::traiterLigne(const std::string& ligne)
{
    if (m_dansBlocAudio)
    {
        m_dansBlocAudio = !ligne.empty();
        if (!m_blocMasque)
            m_sortie << ligne << '\n';
        return;
    }
    if (commencePar(ligne, DEBUT_BLOC_AUDIO))
    {
        // Failed calls on a device that is missing or gone are the expected
        // consequence of a cause already told; on a working device they are news.
        m_dansBlocAudio = true;
        m_blocMasque = m_sonAbsent;
        if (!m_blocMasque)
            m_sortie << ligne << '\n';
        return;
    }
    for (const char* debut : SANS_APPAREIL)
        if (commencePar(ligne, debut))
        {
            m_sonAbsent = true;
            return;
        }
    if (commencePar(ligne, JOURNAL_AUDIO))
        for (const char* perte : SERVEUR_PERDU)
            if (ligne.find(perte) != std::string::npos)
                return;
    for (const char* debut : SANS_INTERET)
        if (commencePar(ligne, debut))
            return;
    if (commencePar(ligne, IMAGE_VIDE) && m_imageCassee)
        return;
    if (fichierCasse(ligne))
        return;
    m_sortie << ligne << '\n';
}

// One line of the game's per broken file, however often a library fails on
// it (the music is opened again at each game); none at all without the asset
// folder, which the resource manager tells once.
bool FiltreErreurs::fichierCasse(const std::string& ligne)
{
    for (const EchecFichier& echec : ECHECS_FICHIER)
    {
        if (!commencePar(ligne, echec.debut))
            continue;
        const std::size_t debut = std::char_traits<char>::length(echec.debut);
        const std::size_t fin = ligne.find('"', debut);
        if (fin == std::string::npos)
            return false;
        const std::string fichier = ligne.substr(debut, fin - debut);
        m_imageCassee = m_imageCassee || echec.image;
        std::error_code erreur;
        if (!std::filesystem::is_directory(RessourceManager::DOSSIER_DONNEES, erreur))
            return true;
        if (!m_fichiersSignales.insert(fichier).second)
            return true;
        // The reason follows the path: ' (format not supported)' or '. Reason: Corrupt PNG'.
        std::string raison = ligne.substr(fin + 1);
        const std::size_t r = raison.find_first_not_of(" .(");
        raison = r == std::string::npos ? std::string() : raison.substr(r);
        if (raison.rfind("Reason: ", 0) == 0)
            raison = raison.substr(8);
        if (!raison.empty() && raison.back() == ')')
            raison.pop_back();
        m_sortie << "zorlane: cannot read the " << echec.sorte << " " << fichier
                 << (raison.empty() ? std::string() : " (" + raison + ")")
                 << "; the game runs on without it\n";
        return true;
    }
    return false;
}

#include "filtreerreurs.hpp"

#include <SFML/System/Err.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace
{
// Why a file cannot be read, as far as the file itself tells: what is left
// is a file whose content the library refused.
std::string raisonFichier(const std::string& fichier, const char* sorte)
{
    namespace fs = std::filesystem;
    std::error_code erreur;
    const fs::file_status etat = fs::status(fichier, erreur);
    if (!fs::exists(etat))
        return "no such file";
    if (fs::is_directory(etat))
        return "a folder, not a file";
    // The error code is tested too, so that a failed size query is not taken for an empty file.
    if (fs::file_size(fichier, erreur) == 0 && !erreur)
        return "empty file";
    if (!std::ifstream(fichier, std::ios::binary))
        return "not allowed to read it";
    return std::string("damaged, or not a ") + sorte;
}
} // namespace

FiltreErreurs::FiltreErreurs(std::ostream& sortie)
    : m_sortie(sortie), m_avant(sf::err().rdbuf(this))
{
    courant() = this;
}

FiltreErreurs::~FiltreErreurs()
{
    courant() = nullptr;
    sf::err().rdbuf(m_avant);
    std::lock_guard<std::mutex> garde(m_verrou);
    m_sortie << m_veilleAvant << m_veilleDepuis;
    if (!m_ligne.empty())
        m_sortie << m_ligne << '\n';
    m_sortie.flush();
}

FiltreErreurs*& FiltreErreurs::courant()
{
    static FiltreErreurs* filtre = nullptr;
    return filtre;
}

void FiltreErreurs::dire(const std::string& ligne)
{
    FiltreErreurs* filtre = courant();
    if (filtre == nullptr)
    {
        std::cerr << ligne << std::endl;
        return;
    }
    std::lock_guard<std::mutex> garde(filtre->m_verrou);
    filtre->m_sortie << ligne << std::endl;
}

FiltreErreurs::Retenue::Retenue() : m_filtre(courant()), m_englobante(nullptr)
{
    if (m_filtre == nullptr)
        return;
    std::lock_guard<std::mutex> garde(m_filtre->m_verrou);
    m_englobante = m_filtre->m_retenue;
    m_filtre->m_retenue = this;
}

FiltreErreurs::Retenue::~Retenue()
{
    if (m_filtre == nullptr)
        return;
    std::lock_guard<std::mutex> garde(m_filtre->m_verrou);
    m_filtre->m_retenue = m_englobante;
    if (m_tue)
        return;
    // Lines let go by an inner hold join the enclosing one, after those it already has, so a
    // taire() on the outer hold drops them as well.
    if (m_englobante != nullptr)
        m_englobante->m_lignes += m_lignes;
    else
        m_filtre->m_sortie << m_lignes << std::flush;
}

void FiltreErreurs::Retenue::taire()
{
    if (m_filtre == nullptr)
        return;
    std::lock_guard<std::mutex> garde(m_filtre->m_verrou);
    m_tue = true;
    m_lignes.clear();
}

void FiltreErreurs::ouvrirVeille()
{
    FiltreErreurs* filtre = courant();
    if (filtre == nullptr)
        return;
    std::lock_guard<std::mutex> garde(filtre->m_verrou);
    filtre->m_veille = true;
}

void FiltreErreurs::laisserPasserVeille()
{
    FiltreErreurs* filtre = courant();
    if (filtre == nullptr)
        return;
    std::lock_guard<std::mutex> garde(filtre->m_verrou);
    if (!filtre->m_veilleAvant.empty())
        filtre->m_sortie << filtre->m_veilleAvant << std::flush;
    filtre->m_veilleAvant = std::move(filtre->m_veilleDepuis);
    filtre->m_veilleDepuis.clear();
}

void FiltreErreurs::taireVeille()
{
    FiltreErreurs* filtre = courant();
    if (filtre == nullptr)
        return;
    std::lock_guard<std::mutex> garde(filtre->m_verrou);
    filtre->m_veilleAvant.clear();
    filtre->m_veilleDepuis.clear();
}

void FiltreErreurs::fermerVeille()
{
    taireVeille();
    FiltreErreurs* filtre = courant();
    if (filtre == nullptr)
        return;
    std::lock_guard<std::mutex> garde(filtre->m_verrou);
    filtre->m_veille = false;
}

void FiltreErreurs::signalerFichier(const std::string& fichier, const char* sorte)
{
    static std::mutex verrou;
    static std::set<std::string> signales;
    std::lock_guard<std::mutex> garde(verrou);
    if (!signales.insert(fichier).second)
        return;
    dire(std::string("zorlane: cannot read the ") + sorte + " " + fichier + " (" +
         raisonFichier(fichier, sorte) + "); the game runs on without it");
}

FiltreErreurs::int_type FiltreErreurs::overflow(int_type c)
{
    // An eof argument carries no character to store; the answer must differ from eof, which would
    // tell the stream that the write failed.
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
    // The audio library flushes its log's messages without ending their line:
    // each is a line of its own, held or dropped with the others of its time
    // rather than glued to whatever comes next.
    std::lock_guard<std::mutex> garde(m_verrou);
    if (!m_ligne.empty())
    {
        ecrire(m_ligne);
        m_ligne.clear();
    }
    m_sortie.flush();
    return 0;
}

// The caller already holds m_verrou, which is not recursive, so neither this method nor ecrire may
// lock it again.
void FiltreErreurs::ajouter(char c)
{
    if (c != '\n')
    {
        m_ligne += c;
        return;
    }
    ecrire(m_ligne);
    m_ligne.clear();
}

void FiltreErreurs::ecrire(const std::string& ligne)
{
    // The holds are the main thread's: a line of the audio thread that comes
    // while one is made is not about what it holds.
    if (m_veille && std::this_thread::get_id() != m_filPrincipal)
        m_veilleDepuis += ligne + '\n';
    else if (m_retenue == nullptr)
        m_sortie << ligne << '\n';
    else if (!m_retenue->m_tue)
        m_retenue->m_lignes += ligne + '\n';
}

#ifndef ZORLANE_FILTREERREURS_HPP
#define ZORLANE_FILTREERREURS_HPP

#include <mutex>
#include <ostream>
#include <set>
#include <streambuf>
#include <string>
#include <thread>

// Stands between the window and audio libraries' error stream (sf::err())
// and stderr, a line at a time. For the causes the game already knows and
// tells in its own words (no sound device, the sound device lost, no asset
// folder, a broken asset file) the libraries' lines are replaced by one line
// of the game's per cause, or per broken file; every other line passes
// unchanged. The libraries write from their own threads too (the music
// stream's), hence the lock.
//
// OpenAL Soft keeps a log of its own, written straight to stderr; the game's
// filter can take that in too (journalAudio), through a pipe it reads on a
// thread of its own, unless the player named a log file (ALSOFT_LOGFILE).
class FiltreErreurs : public std::streambuf
{
  public:
    // Puts itself in front of sf::err() until destroyed; what passes goes to
    // sortie. With journalAudio, OpenAL Soft's log too: it must come before
    // the first audio object, since the library reads its settings once.
    explicit FiltreErreurs(std::ostream& sortie, bool journalAudio = false);
    ~FiltreErreurs() override;
    FiltreErreurs(const FiltreErreurs&) = delete;
    FiltreErreurs& operator=(const FiltreErreurs&) = delete;

    // The sound device went away during the run: from now on the audio
    // library's complaints about it are expected. No effect without a filter.
    static void sonPerdu();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    void lireJournalAudio();
    void ajouter(char c);
    void traiterLigne(const std::string& ligne);
    bool fichierCasse(const std::string& ligne);

    static FiltreErreurs*& courant();

    std::ostream& m_sortie;
    std::streambuf* m_avant;
    std::mutex m_verrou;
    std::string m_ligne;
    // The audio library reports each failed call in a block of lines ending
    // with an empty one; a block about a missing device is dropped whole.
    bool m_dansBlocAudio = false;
    bool m_blocMasque = false;
    bool m_sonAbsent = false;
    bool m_imageCassee = false;
    std::set<std::string> m_fichiersSignales;
    // OpenAL Soft's log: the pipe's reading end, the pipe that wakes the
    // reader when the filter goes, and the reader.
    int m_journalAudio = -1;
    int m_reveil[2] = {-1, -1};
    std::string m_ligneAudio;
    std::thread m_lecteur;
};

#endif

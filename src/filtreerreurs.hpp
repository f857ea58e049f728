#ifndef ZORLANE_FILTREERREURS_HPP
#define ZORLANE_FILTREERREURS_HPP

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

// Stands between the window and audio libraries' error stream (sf::err())
// and stderr, a line at a time. The game tells the causes it knows (no sound
// device, the sound device lost, no asset folder, a broken asset file) in its
// own words, from what the libraries' calls return and what it can ask them;
// around those calls it holds back what the libraries write (Retenue) and
// drops it when the cause is one it told, so that no library line about it
// reaches the player whatever the library's version says. Every other line
// passes unchanged. The libraries write from their own threads too (the
// music stream's), hence the lock.
class FiltreErreurs : public std::streambuf
{
  public:
    // Puts itself in front of sf::err() until destroyed; what passes goes to sortie.
    explicit FiltreErreurs(std::ostream& sortie);
    ~FiltreErreurs() override;
    FiltreErreurs(const FiltreErreurs&) = delete;
    FiltreErreurs& operator=(const FiltreErreurs&) = delete;

    // While one lives, the lines the libraries write are held back; when it
    // goes they pass on (to an enclosing hold, or out), unless taire() was
    // called. Made and ended on one thread, innermost first. Without a filter
    // it holds nothing.
    class Retenue
    {
      public:
        Retenue();
        ~Retenue();
        Retenue(const Retenue&) = delete;
        Retenue& operator=(const Retenue&) = delete;

        // What was held, and what comes until the end, is dropped.
        void taire();

      private:
        friend class FiltreErreurs;
        FiltreErreurs* m_filtre;
        Retenue* m_englobante;
        std::string m_lignes;
        bool m_tue = false;
    };

    // The audio library's own threads write what goes wrong with the device
    // as it happens, before the game can tell the device lost. While a watch
    // is open, what other threads than the filter's write, held or not,
    // waits for the game's verdict, given at each of its looks at the
    // device: laisserPasserVeille, the sound heard since the last look, lets
    // out what came before that look (what came since may be the start of a
    // loss); taireVeille drops what waits (how the device opened, once it
    // plays); fermerVeille drops it and ends the watch (the game told the
    // device lost). The filter's own thread's lines never wait.
    static void ouvrirVeille();
    static void laisserPasserVeille();
    static void taireVeille();
    static void fermerVeille();

    // The game's own line for an asset file that cannot be read, why told
    // from the file itself, once per file for the whole run (the music is
    // opened again at each game). kind says what the file should hold:
    // "picture", "sound" or "font".
    static void signalerFichier(const std::string& fichier, const char* sorte);

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    void ajouter(char c);
    void ecrire(const std::string& ligne);

    static FiltreErreurs*& courant();
    // A line of the game's own, never held: to the filter's output, or stderr.
    static void dire(const std::string& ligne);

    std::ostream& m_sortie;
    std::streambuf* m_avant;
    std::mutex m_verrou;
    std::string m_ligne;
    Retenue* m_retenue = nullptr;
    const std::thread::id m_filPrincipal = std::this_thread::get_id();
    bool m_veille = false;
    // Written before the last verdict, and since.
    std::string m_veilleAvant;
    std::string m_veilleDepuis;
};

#endif

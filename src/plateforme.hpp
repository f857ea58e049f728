#ifndef ZORLANE_PLATEFORME_HPP
#define ZORLANE_PLATEFORME_HPP

#include <SFML/Graphics.hpp>
#include <cstdint>
#include <string>

// What the game asks of the system it runs on: whether a window can be opened
// there at all, how the game's windows are made and dressed for the desktop
// (class, icon, depth, place), and whether the sound device is still there.
// What every system shares lives in plateforme.cpp; each system answers the
// rest in a file of its own (plateforme_x11.cpp, plateforme_windows.cpp), so
// the controller holds the game's states and nothing of the system's.
class Plateforme
{
  public:
    Plateforme() = delete;

    // The windows' class name (X11's WM_CLASS, instance and class alike),
    // which docks and task bars match with the desktop entry's StartupWMClass.
    static const char* const CLASSE_FENETRE;
    // The windows' icon, in the asset folder.
    static const char* const ICONE;
    // The game's window, whose whole is the playfield.
    static constexpr int LARGEUR_FENETRE = 800;
    static constexpr int HAUTEUR_FENETRE = 400;
    // The environment setting that sends the sound to the audio library's
    // silent device ("null"), for a player who wants none and for the tests.
    static const char* const VARIABLE_AUDIO;

    // First thing in main, before any window or audio object: settles what
    // the libraries read once at their start (the sound device the player
    // asked for, and where the system has one, a sound library's error
    // handler that sends its lines through the libraries' error stream) and,
    // where the system starts programs elsewhere, the folder the game reads
    // its assets under.
    static void preparer();

    // Whether a window can be opened at all. The window library crashes or
    // aborts without a display, or without OpenGL on it; where there is none,
    // tells the player in one line what is missing and how to get it, and
    // answers false. What it opened to ask is held until the program ends.
    static bool ecranDisponible();

    // (Re)creates the window in place as the game's 800 x 400 window, caps
    // its frame rate, which a re-creation would otherwise drop, gives it the
    // game's icon and class, and centres it on the screen, its top-left
    // corner kept on a screen smaller than the window.
    static void creerFenetre(sf::RenderWindow& App, const std::string& titre, std::uint32_t style);

    // Bits per pixel the window asks for: 32 as the game always did, or the
    // screen's own depth where it is lower (a 16-bit display offers its
    // OpenGL pictures at 16 bits, and a window of another depth is refused).
    static unsigned int profondeurFenetre();

    // Where a window of the game's size goes on a screen of the size given:
    // centred, but never with its top-left corner off the screen.
    static sf::Vector2i placeFenetre(sf::Vector2u ecran);

    // True when the audio library plays to an open sound device: the
    // system's own, or the silent one that VARIABLE_AUDIO asked for. The
    // library falls back to a silent device of its own when the system has
    // none, which this does not count. It opens its device with its first
    // audio object and closes it with the last, so this is only meaningful
    // while one lives.
    static bool appareilAudioOuvert();

    // Chooses the sound device the player asked for (the system's default,
    // or the silent one) for the library to open with its next audio object.
    // While audio objects live it opens it again in place, which the game
    // never asks for (a failure there leaves the library a closed engine,
    // RessourceManager::chercherAppareil). False when that failed.
    static bool rouvrirAppareilAudio();

    // Whether a sound device may be there to open: a cheap question for the
    // main loop, asked while the game has none, where opening one costs the
    // audio library a round of every sound system it knows, and while the
    // one it has seems to take no samples. True when the system cannot tell,
    // and always for the silent device, which cannot go.
    static bool appareilAudioPeutRevenir();

    // The part of preparer that every system shares, the sound device asked
    // for; on its own for the tests, which read their assets where they stand.
    static void preparerSon();

  private:
    // appareilAudioPeutRevenir's answer for the system's own devices.
    static bool appareilSystemePeutRevenir();

    // Whether the system's window managers read a window's class and icon
    // only as they take the window in, when it is first shown.
    static const bool HABILLER_AVANT_PRISE;

    // Gives a window just made the game's class name, where the system has one.
    static void nommerFenetre(sf::WindowHandle fenetre);

    // Whether the display lets a program set vertical sync. The window
    // library turns it off on each new window and, where the display cannot,
    // complains about a setting the game never asks for.
    static bool synchroVerticaleReglable();
};

#endif

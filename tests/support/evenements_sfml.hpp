#ifndef ZORLANE_TESTS_EVENEMENTS_SFML_HPP
#define ZORLANE_TESTS_EVENEMENTS_SFML_HPP

#include <SFML/Config.hpp>
#include <SFML/Window/Event.hpp>

// Window-library events made by hand for the controller's unit tests, each
// field set by its name: SFML 2.6's key event carries a scancode beside the
// key code that 2.5's has not, so a key event built by position fits one of
// the two only.
namespace evenements_sfml
{
inline sf::Event touche(sf::Keyboard::Key code, bool appuyee = true)
{
    sf::Event e{};
    e.type = appuyee ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    e.key.code = code;
#if SFML_VERSION_MAJOR == 2 && SFML_VERSION_MINOR >= 6
    // A key made up by a test has no physical place on the keyboard.
    e.key.scancode = sf::Keyboard::Scan::Unknown;
#endif
    return e;
}
} // namespace evenements_sfml

#endif

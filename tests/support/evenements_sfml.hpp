#ifndef ZORLANE_TESTS_EVENEMENTS_SFML_HPP
#define ZORLANE_TESTS_EVENEMENTS_SFML_HPP

#include <SFML/Window/Event.hpp>

// Window-library events made by hand for the controller's unit tests.
namespace evenements_sfml
{
inline sf::Event touche(sf::Keyboard::Key code, bool appuyee = true)
{
    // A key made up by a test has no physical place on the keyboard; left
    // unset, its scancode would be the first key's (A).
    if (appuyee)
    {
        sf::Event::KeyPressed e;
        e.code = code;
        e.scancode = sf::Keyboard::Scan::Unknown;
        return e;
    }
    sf::Event::KeyReleased e;
    e.code = code;
    e.scancode = sf::Keyboard::Scan::Unknown;
    return e;
}
} // namespace evenements_sfml

#endif

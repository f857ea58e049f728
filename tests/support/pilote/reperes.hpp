#ifndef ZORLANE_TESTS_PILOTE_REPERES_HPP
#define ZORLANE_TESTS_PILOTE_REPERES_HPP

#include "echantillon.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <string>
#include <vector>

namespace pilote
{
// The screens the game shows, told apart by comparing a sample of the
// window's pixels with the game's own pictures.
enum class Etat
{
    inconnu,
    menu,
    jeu,
    pause,
    gameover,
    statistiques,
    outro,
};
// The screen's name in the pilot's report.
const char* nom(Etat e);

// What each screen looks like and where its buttons lie, from the intact
// asset folder.
class Reperes
{
  public:
    explicit Reperes(const std::string& donnees);

    Etat classer(const Echantillon& capture) const;

    // Where a click presses the start button, and the back-to-menu one.
    sf::Vector2i pointCommencer() const
    {
        return m_pointCommencer;
    }
    sf::Vector2i pointRetour() const
    {
        return m_pointRetour;
    }
    // The opaque pixels of each button, in window coordinates.
    const std::vector<sf::Vector2i>& commencer() const
    {
        return m_commencer;
    }
    const std::vector<sf::Vector2i>& continuer() const
    {
        return m_continuer;
    }
    const std::vector<sf::Vector2i>& retour() const
    {
        return m_retour;
    }
    // Where the lower buttons lie: quit in the start menu, back to the menu in the pause menu.
    bool dansBoutonBas(sf::Vector2i p) const
    {
        return m_rectangleBas.contains(p);
    }

  private:
    Echantillon m_menu, m_pause, m_statistiques, m_gameover, m_champ;
    std::vector<sf::Vector2i> m_commencer, m_continuer, m_retour;
    sf::Vector2i m_pointCommencer, m_pointRetour;
    sf::IntRect m_rectangleBas;
};
} // namespace pilote

#endif

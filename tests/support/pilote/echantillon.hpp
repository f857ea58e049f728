#ifndef ZORLANE_TESTS_PILOTE_ECHANTILLON_HPP
#define ZORLANE_TESTS_PILOTE_ECHANTILLON_HPP

#include "map.hpp"

#include <SFML/Graphics/Color.hpp>
#include <vector>

namespace pilote
{
const int LARGEUR = Map::LARGEUR;
const int HAUTEUR = Map::HAUTEUR;

// One pixel in PAS_ECHANTILLON each way is looked at.
const int PAS_ECHANTILLON = 4;

// A window's pixels, or a picture's, on the grid of PAS_ECHANTILLON, row by
// row: what a screen is told apart by.
struct Echantillon
{
    std::vector<sf::Color> pixels;
};
} // namespace pilote

#endif

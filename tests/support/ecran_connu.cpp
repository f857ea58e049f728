// Writes the screen knowledge of the test drivers as KEY=VALUE lines, for
// the shell scenarios (sourced) and the Python helpers (read line by line):
// the game's own constants, and the rest of what tests/support/ecran.hpp holds.
// Boxes are ImageMagick geometries, WIDTHxHEIGHT+X+Y; points are "X Y".
//
// Usage: ecran_connu > FILE

#include "InfSystem.hpp"
#include "ecran.hpp"
#include "entity.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "plateforme.hpp"

#include <iostream>
#include <string>

namespace
{
std::string geometrie(const ecran::Boite& b)
{
    return std::to_string(b.largeur) + "x" + std::to_string(b.hauteur) + "+" + std::to_string(b.x) +
           "+" + std::to_string(b.y);
}

std::string point(sf::Vector2f p)
{
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

// The value in single quotes, as the shell reads it back.
void ligne(const char* cle, const std::string& valeur)
{
    std::cout << cle << "='" << valeur << "'\n";
}

struct NomDirection
{
    int direction;
    const char* nom;
};
const NomDirection DIRECTIONS[] = {
    {Personnage::HAUT, "HAUT"},
    {Personnage::BAS, "BAS"},
    {Personnage::GAUCHE, "GAUCHE"},
    {Personnage::DROITE, "DROITE"},
};
} // namespace

int main()
{
    std::cout << "# The test drivers' screen knowledge, written by ecran_connu at build time.\n";
    ligne("ECRAN_LARGEUR", std::to_string(Map::LARGEUR));
    ligne("ECRAN_HAUTEUR", std::to_string(Map::HAUTEUR));
    ligne("ECRAN_TAILLE", std::to_string(Map::LARGEUR) + "x" + std::to_string(Map::HAUTEUR));
    ligne("ECRAN_PIXELS", std::to_string(Map::LARGEUR * Map::HAUTEUR));
    ligne("TITRE_JEU", InfSystem::TITRE_JEU);
    ligne("TITRE_OUTRO", InfSystem::TITRE_OUTRO);
    ligne("CLASSE_FENETRE", Plateforme::CLASSE_FENETRE);
    ligne("BOUTON_HAUT", point(InfSystem::PLACE_HAUT));
    ligne("BOUTON_BAS", point(InfSystem::PLACE_BAS));
    ligne("PAS", std::to_string(Personnage::PAS));
    // Seconds a pickup lies on the field, the last of which it blinks.
    ligne("OBJET_VIE", std::to_string(Entity::DUREE_DE_VIE));
    ligne("OBJET_CLIGNOTEMENT", std::to_string(Entity::DUREE_CLIGNOTEMENT));
    ligne("TEXTE_FPS", geometrie(ecran::TEXTE_FPS));
    ligne("TEXTE_SCORE", geometrie(ecran::TEXTE_SCORE));
    ligne("FIGURES_STATISTIQUES_HAUT", geometrie(ecran::FIGURES_STATISTIQUES_HAUT));
    ligne("FIGURES_STATISTIQUES_BAS", geometrie(ecran::FIGURES_STATISTIQUES_BAS));
    ligne("LECTURE_STAT_SCORE", geometrie(ecran::LECTURE_STAT_SCORE));
    ligne("LECTURE_STAT_MULTIPLICATEUR", geometrie(ecran::LECTURE_STAT_MULTIPLICATEUR));
    ligne("LECTURE_STAT_DUREE", geometrie(ecran::LECTURE_STAT_DUREE));
    ligne("LECTURE_STAT_LONGUEUR", geometrie(ecran::LECTURE_STAT_LONGUEUR));
    ligne("POINT_NEUTRE", std::to_string(ecran::NEUTRE_X) + " " + std::to_string(ecran::NEUTRE_Y));
    // The steering keys, from the game's own table: the arrow (TOUCHE_*) and
    // the letter (LETTRE_*) of each direction.
    for (const NomDirection& d : DIRECTIONS)
    {
        ligne((std::string("TOUCHE_") + d.nom).c_str(), ecran::flecheDe(d.direction));
        ligne((std::string("LETTRE_") + d.nom).c_str(), ecran::lettreDe(d.direction));
    }
    // The test keys, from the game's own table: TOUCHE_TEST_GRANDIR='F1', ...
    for (const InfSystem::ToucheTest& t : InfSystem::TOUCHES_TEST)
        ligne((std::string("TOUCHE_TEST_") + t.nom).c_str(), ecran::nomX(t.touche));
    // How many presses of the slower test key take a new game's snake to
    // the slowest it can be, and of the faster one to the fastest.
    ligne("APPUIS_PLUS_LENT", std::to_string(ecran::appuisPlusLent()));
    ligne("APPUIS_PLUS_VITE", std::to_string(ecran::appuisPlusVite()));
    return 0;
}

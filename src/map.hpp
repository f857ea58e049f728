#ifndef ZORLANE_MAP_HPP
#define ZORLANE_MAP_HPP

#include "fonctions.hpp"
#include "plateforme.hpp"

#include <SFML/Graphics.hpp>
#include <cstddef>
#include <vector>

class Entity;
class Personnage;
class RessourceManager;
class Score;

// The playfield: its backdrop and the pickups lying on it, which it owns.
class Map
{
  public:
    // The field is the whole window.
    static constexpr int LARGEUR = Plateforme::LARGEUR_FENETRE;
    static constexpr int HAUTEUR = Plateforme::HAUTEUR_FENETRE;
    // The field's backdrop, as the game's path.
    static const char* const IMAGE_FOND;
    // Where the head's reference point may stand (right and bottom edges left
    // out): the field stops one step short of the right and bottom edges, and
    // lets the point, below the head's corner, reach one step above the top.
    static const sf::FloatRect CHAMP_REPERE;
    // The head's box is pulled in this far on each side before it meets a
    // pickup, so that a pickup is taken only when the head really stands on it.
    static constexpr int MARGE_ENTITE = 10;

    Map();
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    bool charger(RessourceManager* manager, sf::RenderWindow* app, Score* Score);
    void reinitialiser();
    void afficherBackground();
    void afficherEntity();
    bool peuxContinuer(Personnage& Joueur);
    void collisionAvecEntity(Personnage& Joueur);
    void creerEntity(int nombre);
    void actionEntity();

    // The pickups on the field, in the order they were created.
    std::size_t getNombreEntity() const;
    const Entity& getEntity(std::size_t i) const;

  private:
    // Deletes the pickup and closes the gap, keeping the others' order.
    void retirerEntity(std::size_t i);
    void supprimerEntity();

    sf::RenderWindow* m_App;
    sf::Sprite m_Background{Fonctions::textureVide()};
    // A backdrop without a translucent pixel hides whatever lies under it:
    // drawn without blending, it shows the same for less work.
    sf::BlendMode m_fusionBackground;
    RessourceManager* m_RManager;
    std::vector<Entity*> m_Entity;
    Score* m_Score;
};

#endif

#ifndef ZORLANE_SCORE_HPP
#define ZORLANE_SCORE_HPP

#include "horloge.hpp"

#include <SFML/Graphics.hpp>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>

class Personnage;

// The running game's score, combo multiplier and counters, the in-game score
// text and the end-of-game statistics screen.
class Score
{
  public:
    // The game's font: the controller's, lent to the score text, and the one
    // the statistics screen reads afresh.
    static const char* const POLICE;
    // The statistics screen's backdrop, which carries the figures' captions.
    static const char* const FOND_STATISTIQUES;

    // Where a text of the score goes: its top-left corner, its character size
    // and its colour.
    struct PlaceTexte
    {
        sf::Vector2f position;
        unsigned int taille;
        sf::Color couleur;
    };
    // The score text of play, over the field's top-left corner.
    static const PlaceTexte PLACE_HUD;
    // The statistics screen's figures, in drawing order; PLACES_STATISTIQUES
    // holds the place of each.
    enum Figure
    {
        FIGURE_SCORE,
        FIGURE_MULTIPLICATEUR,
        FIGURE_DUREE,
        FIGURE_OBJETS,
        FIGURE_TRANSFORMATIONS,
        FIGURE_LONGUEUR,
        NOMBRE_FIGURES
    };
    static const std::array<PlaceTexte, NOMBRE_FIGURES> PLACES_STATISTIQUES;

    explicit Score(sf::Font* Font);
    Score(const Score&) = delete;
    Score& operator=(const Score&) = delete;

    void reinitialiser();
    void afficher(sf::RenderWindow* App);
    void ajoutterPoints(int points);
    void augmenterMultiplier(float augmentation);
    void multiplierScore(float facteur);
    void afficherScores(sf::RenderWindow& App, Personnage& Joueur);

    double getScore() const;
    float getMultiplier() const;
    int getObjetsManges() const;
    int getTransformations() const;
    // Seconds since the score was last reset.
    float getDureePartie() const;
    const sf::Text& getTexteScore() const;
    // What the score text of play shows for the score as it stands: the score,
    // then the combo multiplier lower down.
    std::string texteHud() const;

    // The statistics screen's figures, in drawing order: score, multiplier,
    // duration, pickups eaten, transformations and length.
    std::array<sf::Text, NOMBRE_FIGURES> textesScores(const sf::Font& Font, double dureePartie,
                                                      int taille);

  private:
    std::int32_t m_objetsManges;
    std::int32_t m_transformations;
    double m_score;
    float m_multiplier;
    // Reused by every text the score writes, so that the refresh of play
    // allocates nothing: a buffer, not part of the score's state.
    mutable std::ostringstream m_oss;
    sf::Text m_Score;
    sf::Font* m_Font;
    Horloge m_Clock;
    Horloge m_ClockPartie;
};

#endif

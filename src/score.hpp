#ifndef ZORLANE_SCORE_HPP
#define ZORLANE_SCORE_HPP

#include "horloge.hpp"

#include <SFML/Graphics.hpp>
#include <array>
#include <cstdint>
#include <sstream>

class Personnage;

// The running game's score, combo multiplier and counters, the in-game score
// text and the end-of-game statistics screen.
class Score
{
  public:
    // The game's font: the controller's, lent to the score text, and the one
    // the statistics screen reads afresh.
    static const char* const POLICE;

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

    // The statistics screen's six figures, in drawing order: score,
    // multiplier, duration, pickups eaten, transformations and length.
    std::array<sf::Text, 6> textesScores(const sf::Font& Font, double dureePartie, int taille);

  private:
    std::int32_t m_objetsManges;
    std::int32_t m_transformations;
    double m_score;
    float m_multiplier;
    std::ostringstream m_oss;
    sf::Text m_Score;
    sf::Font* m_Font;
    Horloge m_Clock;
    Horloge m_ClockPartie;
};

#endif

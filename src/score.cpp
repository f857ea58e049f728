#include "score.hpp"

#include "personnage.hpp"

// Placeholder until scoring is built: keeps the controller linking.
Score::Score(sf::Font* Font)
    : m_objetsManges(0), m_transformations(0), m_score(0.0), m_multiplier(1.f), m_Font(Font)
{
}

void Score::reinitialiser()
{
    m_score = 0.0;
    m_multiplier = 1.f;
    m_objetsManges = 0;
    m_transformations = 0;
    m_ClockPartie.restart();
}

void Score::afficher(sf::RenderWindow*) {}
void Score::ajoutterPoints(int) {}
void Score::augmenterMultiplier(float) {}
void Score::multiplierScore(float) {}
void Score::afficherScores(sf::RenderWindow&, Personnage&) {}

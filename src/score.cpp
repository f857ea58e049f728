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
void Score::afficherScores(sf::RenderWindow&, Personnage&) {}

void Score::ajoutterPoints(int points)
{
    // The product is formed in single precision, as the multiplier is.
    m_score += static_cast<float>(points) * m_multiplier;
    ++m_objetsManges;
}

void Score::augmenterMultiplier(float augmentation)
{
    m_multiplier += augmentation;
    ++m_transformations;
}

void Score::multiplierScore(float facteur)
{
    m_score *= facteur;
    ++m_objetsManges;
}

double Score::getScore() const
{
    return m_score;
}

float Score::getMultiplier() const
{
    return m_multiplier;
}

int Score::getObjetsManges() const
{
    return m_objetsManges;
}

int Score::getTransformations() const
{
    return m_transformations;
}

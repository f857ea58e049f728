/*
 * Measures elapsed seconds as the difference between two readings of one process-wide source,
 * either the steady clock or a hand-moved counter.
 */
#include "horloge.hpp"

#include <chrono>

namespace
{
struct SourceTemps
{
    bool manuel = false;
    double tempsManuel = 0.0;
    double pasParLecture = 0.0;
};

SourceTemps& source()
{
    static SourceTemps s;
    return s;
}
} // namespace

Horloge::Horloge() : m_debut(maintenant()) {}

float Horloge::getElapsedTime() const
{
    return static_cast<float>(maintenant() - m_debut);
}

void Horloge::restart()
{
    m_debut = maintenant();
}

void Horloge::utiliserTempsManuel()
{
    // A stopwatch already running keeps its start from the old source, so it needs a restart after
    // the switch.
    source() = SourceTemps{true, 0.0, 0.0};
}

void Horloge::utiliserTempsReel()
{
    source() = SourceTemps{};
}

void Horloge::avancer(double secondes)
{
    source().tempsManuel += secondes;
}

void Horloge::avancerAChaqueLecture(double secondes)
{
    source().pasParLecture = secondes;
}

double Horloge::maintenant()
{
    SourceTemps& s = source();
    if (s.manuel)
    {
        // Returned before the step is added: at 0.5 per reading, successive readings from 0 give
        // 0, 0.5, 1.
        const double t = s.tempsManuel;
        s.tempsManuel += s.pasParLecture;
        return t;
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

#ifndef ZORLANE_HORLOGE_HPP
#define ZORLANE_HORLOGE_HPP

// A stopwatch in seconds, read from the game's one time source.
// The source is the real monotonic clock; tests switch it to a manual source
// that only moves when they advance it, so lifetimes and fades run instantly.
class Horloge
{
  public:
    Horloge();

    // Seconds since construction or the last restart.
    float getElapsedTime() const;
    void restart();

    // Time source control, for tests.
    static void utiliserTempsManuel();
    static void utiliserTempsReel();
    static void avancer(double secondes);
    // With manual time, each reading of the source also advances it by this
    // much afterwards, so that modal loops see time passing frame by frame.
    static void avancerAChaqueLecture(double secondes);

  private:
    static double maintenant();

    double m_debut;
};

#endif

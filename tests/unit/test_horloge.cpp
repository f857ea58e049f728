/*
 * Checks the manual clock: elapsed time moves only by explicit advances, and a per-reading step is
 * added after the reading that triggers it.
 */
#include "horloge.hpp"

#include <gtest/gtest.h>

TEST(Horloge, ManualTimeMovesOnlyWhenAdvanced)
{
    Horloge::utiliserTempsManuel();
    Horloge h;
    EXPECT_EQ(h.getElapsedTime(), 0.f);
    Horloge::avancer(15.25);
    EXPECT_FLOAT_EQ(h.getElapsedTime(), 15.25f);
    h.restart();
    EXPECT_EQ(h.getElapsedTime(), 0.f);

    Horloge::avancerAChaqueLecture(0.5);
    EXPECT_FLOAT_EQ(h.getElapsedTime(), 0.f);
    EXPECT_FLOAT_EQ(h.getElapsedTime(), 0.5f);
    Horloge::utiliserTempsReel();
}

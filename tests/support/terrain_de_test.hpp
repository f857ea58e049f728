#ifndef ZORLANE_TESTS_TERRAIN_DE_TEST_HPP
#define ZORLANE_TESTS_TERRAIN_DE_TEST_HPP

#include "fonctions.hpp"
#include "horloge.hpp"
#include "map.hpp"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <streambuf>

// What the tests of the playfield's pieces share: one borderless window of the
// game's size for the whole suite (a window per test is slow under a software
// renderer), time that only moves when the test says so, and a quiet log,
// since missing files and the absent music are expected there. The real
// clock, the real random draw and the log come back after each test.
class TerrainDeTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        s_fenetre = new sf::RenderWindow(sf::VideoMode({Map::LARGEUR, Map::HAUTEUR}), "zorlane",
                                         sf::Style::None);
    }

    static void TearDownTestSuite()
    {
        delete s_fenetre;
        s_fenetre = nullptr;
    }

    void SetUp() override
    {
        m_journal = sf::err().rdbuf(nullptr);
        Horloge::utiliserTempsManuel();
    }

    void TearDown() override
    {
        Fonctions::setTirage({});
        Horloge::utiliserTempsReel();
        sf::err().rdbuf(m_journal);
    }

    static inline sf::RenderWindow* s_fenetre = nullptr;

  private:
    std::streambuf* m_journal = nullptr;
};

#endif

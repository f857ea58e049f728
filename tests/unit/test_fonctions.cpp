#include "fonctions.hpp"
#include "map.hpp"
#include "personnage.hpp"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace
{
class FonctionsTest : public ::testing::Test
{
  protected:
    // An empty function brings back the game's own draw. Several tests install a lambda that
    // refers to a local variable, and it must not be called once that variable is gone.
    void TearDown() override
    {
        Fonctions::setTirage({});
    }

    // How often each value of random(a, b) comes out when r runs once over 0..32767.
    static std::map<int, int> surTousLesTirages(int a, int b)
    {
        int r = 0;
        // The lambda captures r by reference and the loop below advances that same r, so each call
        // to random() sees the next draw. It stays installed after the return, when r no longer
        // exists: set another source before drawing again.
        Fonctions::setTirage([&r] { return r; });
        std::map<int, int> comptes;
        for (r = 0; r <= 32767; ++r)
            ++comptes[Fonctions::random(a, b)];
        return comptes;
    }
};

TEST_F(FonctionsTest, RandomOfElevenKindsOverEveryDraw)
{
    // The value is the whole part of r * 11 / 32767. As 32767 / 11 is about 2978.8, most values
    // come from 2979 draws and two from 2978, while 11 comes from r = 32767 alone. Together that
    // is 9 * 2979 + 2 * 2978 + 1 = 32768 draws.
    const std::map<int, int> attendu = {{0, 2979}, {1, 2979}, {2, 2979},  {3, 2979},
                                        {4, 2979}, {5, 2978}, {6, 2979},  {7, 2979},
                                        {8, 2979}, {9, 2979}, {10, 2978}, {11, 1}};
    EXPECT_EQ(surTousLesTirages(0, 10), attendu);

    for (const auto& [r, valeur] : std::map<int, int>{{0, 0}, {32766, 10}, {32767, 11}})
    {
        // r is copied under its own name because C++17 does not let a lambda capture a structured
        // binding directly.
        Fonctions::setTirage([r = r] { return r; });
        EXPECT_EQ(Fonctions::random(0, 10), valeur) << "r = " << r;
    }
}

TEST_F(FonctionsTest, RandomIsTheExactQuotientByThirtyTwoThousandSevenHundredSixtySeven)
{
    // 150 is a span where dividing r by 32767 before multiplying falls one short;
    // the two after it are the spans the field draws pickup places over.
    const struct
    {
        // b is a span counted from a, not an upper bound: {7, 4} gives 7 to 11, and 12 for the
        // last draw.
        int a, b;
    } cas[] = {{0, 5},
               {0, 10},
               {0, 150},
               {0, Map::HAUTEUR - Personnage::PAS},
               {0, Map::LARGEUR - Personnage::PAS},
               {7, 4},
               {-3, 10}};
    for (const auto& c : cas)
    {
        int r = 0;
        Fonctions::setTirage([&r] { return r; });
        for (r = 0; r <= 32767; ++r)
        {
            // The product is taken in long long so that the reference value cannot overflow,
            // however wide the map is. Multiplying before dividing keeps it exact.
            const long long exact = c.a + static_cast<long long>(r) * (c.b + 1) / 32767;
            ASSERT_EQ(Fonctions::random(c.a, c.b), exact)
                << "a " << c.a << " b " << c.b << " r " << r;
        }
        // One past the span comes out for the very last draw only.
        EXPECT_EQ(surTousLesTirages(c.a, c.b).at(c.a + c.b + 1), 1) << "b " << c.b;
    }
}

TEST_F(FonctionsTest, TheGamesOwnDrawCoversFifteenBits)
{
    // Installs a constant first, to show that the empty function really removes it: with the
    // constant still there, plusGrand would stay at 0.
    Fonctions::setTirage([] { return 0; });
    Fonctions::setTirage({});
    // Both start outside the range, so the first draw replaces them.
    int plusPetit = 32768, plusGrand = -1;
    for (int i = 0; i < 20000; ++i)
    {
        const int r = Fonctions::tirage();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        plusPetit = std::min(plusPetit, r);
        plusGrand = std::max(plusGrand, r);
    }
    // With even draws about 61 of the 20000 fall below 100, so missing them all is next to
    // impossible. The upper check covers the 100 highest values in the same way.
    EXPECT_LT(plusPetit, 100);
    EXPECT_GT(plusGrand, 32667);
}

// A 4 x 3 picture, opaque but for a transparent pixel at (1, 1) and an almost
// transparent one at (2, 1), shown at (10, 20).
TEST_F(FonctionsTest, ClickCountsOnTheOwnPixelsOfThePicture)
{
    sf::Image image({4, 3}, sf::Color::Red);
    image.setPixel({1, 1}, sf::Color(255, 0, 0, 0));
    image.setPixel({2, 1}, sf::Color(255, 0, 0, 1));
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(image));

    const struct
    {
        const char* cas;
        int x, y;
        bool attendu;
        std::uint8_t alphaSprite = 255;
        float echelle = 1.f;
    } cas[] = {
        {"left and top edges belong", 10, 20, true},
        {"left of the box", 9, 20, false},
        {"above the box", 10, 19, false},
        {"last column and row", 13, 22, true},
        {"right edge is out", 14, 20, false},
        {"bottom edge is out", 10, 23, false},
        {"transparent pixel", 11, 21, false},
        {"alpha 1 is a hit", 12, 21, true},
        {"scale does not widen the box", 15, 21, false, 255, 2.f},
        {"sprite colour fades the pixel out", 12, 21, false, 128},
        {"faint sprite on an opaque pixel", 10, 20, true, 1},
    };
    for (const auto& c : cas)
    {
        sf::Sprite sprite(texture);
        sprite.setPosition({10.f, 20.f});
        sprite.setScale({c.echelle, c.echelle});
        sprite.setColor(sf::Color(255, 255, 255, c.alphaSprite));
        EXPECT_EQ(Fonctions::collisionSourisSprite(c.x, c.y, sprite), c.attendu) << c.cas;
    }
}

TEST_F(FonctionsTest, BoxesMeetWithTheMarginOnTheFirstOneOnly)
{
    sf::Texture t17, t40, t5, t10;
    ASSERT_TRUE(t17.resize({17, 17}) && t40.resize({40, 40}) && t5.resize({5, 5}) &&
                t10.resize({10, 10}));

    // Sp1 always stands far away at its own position: only posSp1 counts.
    const struct
    {
        const char* cas;
        int marge;
        sf::Vector2f pos2;
        bool attendu;
        const sf::Texture* image1 = nullptr;
        const sf::Texture* image2 = nullptr;
        float echelle1 = 1.f;
        sf::Vector2f origine2 = {};
    } cas[] = {
        {"shared right edge", 0, {117.f, 210.f}, true},
        {"one pixel apart on the right", 0, {118.f, 210.f}, false},
        {"shared left edge", 0, {83.f, 190.f}, true},
        {"one pixel apart on the left", 0, {82.f, 190.f}, false},
        {"shared bottom edge", 0, {105.f, 217.f}, true},
        {"one pixel apart below", 0, {105.f, 218.f}, false},
        {"shared top edge", 0, {95.f, 183.f}, true},
        {"one pixel apart above", 0, {95.f, 182.f}, false},
        {"margin 10: x1 + 7", 10, {107.f, 200.f}, true},
        {"margin 10: x1 + 8", 10, {108.f, 200.f}, false},
        {"margin 10: x1 - 7", 10, {93.f, 200.f}, true},
        {"margin 10: x1 - 8", 10, {92.f, 200.f}, false},
        {"margin 10: y1 + 7", 10, {100.f, 207.f}, true},
        {"margin 10: y1 + 8", 10, {100.f, 208.f}, false},
        {"margin 10: y1 - 7", 10, {100.f, 193.f}, true},
        {"margin 10: y1 - 8", 10, {100.f, 192.f}, false},
        {"second box is used whole", 10, {70.f, 200.f}, true, nullptr, &t40},
        {"second box is not pulled in", 10, {69.f, 200.f}, false, nullptr, &t40},
        {"margin wider than half the box", 10, {100.f, 200.f}, false, &t5},
        {"margin wider than half, as written", 10, {95.f, 195.f}, true, &t5},
        {"first box scaled", 0, {120.f, 200.f}, true, &t10, nullptr, 2.f},
        {"first box scaled, one pixel apart", 0, {121.f, 200.f}, false, &t10, nullptr, 2.f},
        {"second box at its position, not its origin",
         0,
         {118.f, 200.f},
         false,
         nullptr,
         nullptr,
         1.f,
         {5.f, 5.f}},
    };
    for (const auto& c : cas)
    {
        sf::Sprite sp1(c.image1 != nullptr ? *c.image1 : t17);
        sp1.setPosition({110.f, 205.f});
        sp1.setScale({c.echelle1, c.echelle1});
        sf::Sprite sp2(c.image2 != nullptr ? *c.image2 : t17);
        sp2.setOrigin(c.origine2);
        sp2.setPosition(c.pos2);
        EXPECT_EQ(Fonctions::collisionSpriteSprite(sp1, sp2, c.marge, {100.f, 200.f}), c.attendu)
            << c.cas;
    }
}

TEST_F(FonctionsTest, GameFileNamesUseForwardSlashes)
{
    // The doubled backslashes are C++ escapes for single ones, and each becomes one forward slash.
    // The path stays relative.
    EXPECT_EQ(Fonctions::cheminFichier("data\\graphics\\character\\tete.png"),
              "data/graphics/character/tete.png");
}
} // namespace

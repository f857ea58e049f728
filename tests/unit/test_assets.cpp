// The asset folder: every picture, sound, track and the font load through SFML
// and keep the properties the game relies on.

#include "map.hpp"
#include "personnage.hpp"

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Relative paths, so the tests must run from the folder that holds data/. The lists further down
// are built from these strings at start-up, in order of definition, so the strings must stay above
// them.
const std::string WINDOW = "data/graphics/window/";
const std::string CHARACTER = "data/graphics/character/";
const std::string ENTITY = "data/graphics/map/entity/";
const std::string SOUNDS = "data/sounds/";

// Opening at the end makes the read position the size in bytes. A file that cannot be opened
// counts as 0 and so passes an upper limit: its presence has to be checked separately.
std::uintmax_t tailleFichier(const std::string& chemin)
{
    std::ifstream f(chemin, std::ios::binary | std::ios::ate);
    return f ? static_cast<std::uintmax_t>(f.tellg()) : 0;
}

// Colour type 6 in the PNG header: 8-bit RGBA.
bool pngAvecAlpha(const std::string& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    // 8 bytes of signature, 8 of chunk length and type, then width, height, bit depth and, at
    // offset 25, the colour type. "PNG" starts at offset 1. A shorter file fails the read, and
    // with it the test.
    char entete[26] = {};
    f.read(entete, sizeof entete);
    return f && std::string(entete + 1, 3) == "PNG" && entete[25] == 6;
}

sf::Image charger(const std::string& chemin)
{
    // A failed load is reported with its path but does not stop the caller, which gets an empty
    // image: the fatal ASSERT macros only work in functions that return void.
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(chemin)) << chemin;
    return image;
}

// Relative luminance, from 0 for black to 1 for white. Each channel is made linear before the
// weighted sum; alpha is ignored.
double luminance(sf::Color c)
{
    auto lin = [](double v)
    {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contraste(sf::Color a, sf::Color b)
{
    double la = luminance(a), lb = luminance(b);
    // Taking the larger over the smaller makes the order of the arguments irrelevant, and 0.05
    // keeps the divisor above zero. Black against white gives 1.05 / 0.05 = 21, equal colours give
    // 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Mean colour of the rectangle [x0, x1) x [y0, y1).
sf::Color moyenne(const sf::Image& image, unsigned x0, unsigned y0, unsigned x1, unsigned y1)
{
    double r = 0, g = 0, b = 0;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x)
        {
            sf::Color c = image.getPixel({x, y});
            r += c.r;
            g += c.g;
            b += c.b;
        }
    double n = double(x1 - x0) * (y1 - y0);
    return sf::Color(std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n));
}

unsigned pixelsDifferents(const sf::Image& a, const sf::Image& b)
{
    unsigned n = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
        {
            sf::Color p = a.getPixel({x, y}), q = b.getPixel({x, y});
            int d = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) +
                    std::abs(p.a - q.a);
            n += d > 60;
        }
    return n;
}

std::vector<std::string> prefixer(const std::string& dossier, std::vector<std::string> noms)
{
    for (auto& n : noms)
        n = dossier + n + ".png";
    return noms;
}

const std::vector<std::string> FONDS = {
    WINDOW + "intro.png", WINDOW + "gameover.png", WINDOW + "background.png",
    WINDOW + "menu.png",  WINDOW + "stats.png",    "data/graphics/map/background.png",
};
const std::vector<std::string> BOUTONS =
    prefixer(WINDOW, {"commencer", "quitter", "continuer", "retourmenu"});
const std::vector<std::string> TETES =
    prefixer(CHARACTER, {"tete", "tetehardcore", "tetemeat", "tetecortex"});
// The order matters: the test of sprite families takes the four hardcore bodies by position, 1 to
// 4.
const std::vector<std::string> CORPS =
    prefixer(CHARACTER, {"corps", "corpshardcore", "corpshardcore2", "corpshardcore3",
                         "corpshardcore4", "corpsmeat", "corpscortex"});
const std::vector<std::string> OBJETS =
    prefixer(ENTITY, {"test", "test2", "test3", "test4", "cut", "pansement", "cortex", "soldes5"});

} // namespace

TEST(Assets, EveryPictureIsAnRgbaPngOfItsSize)
{
    struct Cas
    {
        std::vector<std::string> fichiers;
        unsigned largeurMax, hauteurMax;
        // True asks for exactly the given size. False takes it as the upper limit, with 120 x 40
        // as the lower one.
        bool exacte;
    };
    const std::vector<Cas> cas = {
        {FONDS, Map::LARGEUR, Map::HAUTEUR, true},
        // The two buttons of a menu stand 125 px apart and 200 px across.
        {BOUTONS, 200, 100, false},
        {TETES, Personnage::PAS, Personnage::PAS, true},
        // A cell in a larger transparent box, for the self-collision test.
        {CORPS, 20, 23, true},
        {OBJETS, Personnage::PAS, Personnage::PAS, true},
        {{"data/icon.png"}, 128, 128, true},
    };
    for (const auto& c : cas)
        for (const auto& chemin : c.fichiers)
        {
            SCOPED_TRACE(chemin);
            EXPECT_TRUE(pngAvecAlpha(chemin));
            sf::Image image = charger(chemin);
            sf::Vector2u taille = image.getSize();
            if (c.exacte)
            {
                EXPECT_EQ(taille.x, c.largeurMax);
                EXPECT_EQ(taille.y, c.hauteurMax);
            }
            else
            {
                EXPECT_GE(taille.x, 120u);
                EXPECT_LE(taille.x, c.largeurMax);
                EXPECT_GE(taille.y, 40u);
                EXPECT_LE(taille.y, c.hauteurMax);
            }
            // A missing file has size 0 and passes here, but it has already failed the header
            // check above.
            EXPECT_LT(tailleFichier(chemin), 1000000u);
        }
}

TEST(Assets, BackdropsAreOpaque)
{
    for (const auto& chemin : FONDS)
    {
        SCOPED_TRACE(chemin);
        sf::Image image = charger(chemin);
        unsigned transparents = 0;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x)
                transparents += image.getPixel({x, y}).a != 255;
        EXPECT_EQ(transparents, 0u);
    }
}

// A click counts only on a pixel whose alpha is not 0: the corners of the
// rectangle must miss, the label in the middle must hit.
TEST(Assets, ButtonsAreRoundedWithTransparentCorners)
{
    for (const auto& chemin : BOUTONS)
    {
        SCOPED_TRACE(chemin);
        sf::Image image = charger(chemin);
        unsigned w = image.getSize().x, h = image.getSize().y;
        for (unsigned d = 0; d < 4; ++d)
        {
            EXPECT_EQ(image.getPixel({d, d}).a, 0);
            EXPECT_EQ(image.getPixel({w - 1 - d, d}).a, 0);
            EXPECT_EQ(image.getPixel({d, h - 1 - d}).a, 0);
            EXPECT_EQ(image.getPixel({w - 1 - d, h - 1 - d}).a, 0);
        }
        for (unsigned x = 20; x < w - 20; ++x)
            EXPECT_EQ(image.getPixel({x, h / 2}).a, 255) << "x = " << x;
    }
}

// The frame-rate text (700, 10) and the score text (10, 10) are drawn in black.
TEST(Assets, BlackTextsStayReadableInTheTopCorners)
{
    struct Cas
    {
        std::string fichier;
        // The right and bottom edges are excluded, as in moyenne.
        unsigned x0, y0, x1, y1;
    };
    const std::vector<Cas> cas = {
        {WINDOW + "background.png", 700, 10, 790, 28},
        {WINDOW + "menu.png", 700, 10, 790, 28},
        {"data/graphics/map/background.png", 700, 10, 790, 28},
        {"data/graphics/map/background.png", 10, 10, 130, 60},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.fichier + " at x = " + std::to_string(c.x0));
        sf::Image image = charger(c.fichier);
        // Against black the ratio is (L + 0.05) / 0.05, so 10 asks for a mean luminance of at
        // least 0.45, about a grey of 179 out of 255.
        EXPECT_GE(contraste(moyenne(image, c.x0, c.y0, c.x1, c.y1), sf::Color::Black), 10.0);
    }
}

// The game writes red values from x = 390 and white ones from x = 460.
TEST(Assets, StatisticsBackdropKeepsTheValuesLegible)
{
    sf::Image image = charger(WINDOW + "stats.png");
    const sf::Color rouge(235, 0, 0);
    struct Zone
    {
        unsigned x0, y0, x1, y1;
        sf::Color texte;
    };
    const std::vector<Zone> zones = {
        {390, 116, 620, 142, rouge}, // score, size 30
        {390, 157, 560, 175, rouge}, // multiplier, size 18
        {390, 189, 500, 200, rouge}, // duration, size 12
        {460, 242, 560, 260, sf::Color::White},
        {460, 274, 560, 292, sf::Color::White},
        {460, 307, 560, 325, sf::Color::White},
    };
    for (const auto& z : zones)
    {
        SCOPED_TRACE("y = " + std::to_string(z.y0));
        // Every pixel behind a value, not only the mean, keeps the contrast.
        for (unsigned y = z.y0; y < z.y1; ++y)
            for (unsigned x = z.x0; x < z.x1; ++x)
                ASSERT_GE(contraste(image.getPixel({x, y}), z.texte), 3.5) << x << ", " << y;
    }
}

// Self-collision tests the neck's box with a 15-pixel margin, so only the
// middle of a cell decides; it must be solid there. Heads are solid too.
TEST(Assets, SnakeCellsAreSolidInTheMiddle)
{
    std::vector<std::string> tous = TETES;
    tous.insert(tous.end(), CORPS.begin(), CORPS.end());
    for (const auto& chemin : tous)
    {
        SCOPED_TRACE(chemin);
        sf::Image image = charger(chemin);
        for (unsigned y = 3; y < 14; ++y)
            for (unsigned x = 3; x < 14; ++x)
                ASSERT_EQ(image.getPixel({x, y}).a, 255) << x << ", " << y;
        // Whatever lies beyond the cell is box only, never seen.
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x)
                if (x >= Personnage::PAS || y >= Personnage::PAS)
                {
                    ASSERT_EQ(image.getPixel({x, y}).a, 0) << x << ", " << y;
                }
    }
}

TEST(Assets, SpritesOfAFamilyAreVisiblyDifferent)
{
    // The end is excluded: positions 1 to 4 of CORPS, the hardcore bodies. The normal, meat and
    // cortex bodies are not compared with each other.
    const std::vector<std::string> hardcore(CORPS.begin() + 1, CORPS.begin() + 5);
    for (const auto& famille : {TETES, hardcore, OBJETS})
        for (std::size_t i = 0; i < famille.size(); ++i)
            for (std::size_t j = i + 1; j < famille.size(); ++j)
            {
                // Starting j after i takes each pair once and never a picture with itself: four
                // pictures make 6 pairs, the eight pickups 28.
                SCOPED_TRACE(famille[i] + " / " + famille[j]);
                EXPECT_GE(pixelsDifferents(charger(famille[i]), charger(famille[j])), 60u);
            }
}

TEST(Assets, PickupsFillMostOfTheirBox)
{
    for (const auto& chemin : OBJETS)
    {
        SCOPED_TRACE(chemin);
        sf::Image image = charger(chemin);
        unsigned opaques = 0;
        for (unsigned y = 0; y < Personnage::PAS; ++y)
            for (unsigned x = 0; x < Personnage::PAS; ++x)
                opaques += image.getPixel({x, y}).a > 128;
        EXPECT_GE(opaques, unsigned{Personnage::PAS * Personnage::PAS} * 4 / 10);
    }
}

namespace
{

struct Mesure
{
    // Levels are fractions of full scale. The zeros remain when a file gives no samples, and then
    // fail the callers' lower limits on the rms level.
    double duree = 0, crete = 0, rms = 0;
    double premier = 0, dernier = 0;
    double sautTypique = 0; // 99th percentile of the jump between neighbour samples
};

Mesure mesurer(const std::string& chemin)
{
    sf::SoundBuffer buffer;
    EXPECT_TRUE(buffer.loadFromFile(chemin)) << chemin;
    Mesure m;
    std::size_t n = buffer.getSampleCount();
    if (n == 0)
        return m;
    const std::int16_t* s = buffer.getSamples();
    unsigned canaux = buffer.getChannelCount();
    m.duree = buffer.getDuration().asSeconds();
    double somme = 0;
    std::vector<double> sauts;
    for (std::size_t i = 0; i < n; ++i)
    {
        double v = s[i] / 32768.0;
        m.crete = std::max(m.crete, std::abs(v));
        somme += v * v;
        if (i >= canaux)
            sauts.push_back(std::abs(v - s[i - canaux] / 32768.0));
    }
    m.rms = std::sqrt(somme / n);
    m.premier = s[0] / 32768.0;
    m.dernier = s[n - canaux] / 32768.0;
    std::sort(sauts.begin(), sauts.end());
    m.sautTypique = sauts.empty() ? 0 : sauts[sauts.size() * 99 / 100];
    return m;
}

} // namespace

TEST(Assets, EffectsAreShortAudibleAndUnclipped)
{
    struct Cas
    {
        std::string fichier;
        // In seconds, both limits included.
        double dureeMin, dureeMax;
    };
    const std::vector<Cas> cas = {
        {"croc.wav", 0.05, 0.3},
        {"cortex.wav", 0.1, 1.0},
        {"GameOver.ogg", 1.5, 2.6},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.fichier);
        Mesure m = mesurer(SOUNDS + c.fichier);
        EXPECT_GE(m.duree, c.dureeMin);
        EXPECT_LE(m.duree, c.dureeMax);
        EXPECT_GT(m.rms, 0.05);
        EXPECT_LT(m.crete, 0.95);
    }
}

TEST(Assets, MusicTracksStreamLongEnoughAndLoopWithoutAClick)
{
    for (const char* nom : {"bgm.ogg", "bgmhardcore.ogg", "bgmmeat.ogg", "bgmcortex.ogg"})
    {
        const std::string chemin = SOUNDS + nom;
        SCOPED_TRACE(chemin);
        sf::Music musique;
        // Fatal, unlike the checks after it: a track that does not open ends the whole test, and
        // the tracks after it in the list are not tried.
        ASSERT_TRUE(musique.openFromFile(chemin));
        EXPECT_GE(musique.getDuration().asSeconds(), 20.f);
        EXPECT_LT(tailleFichier(chemin), 600u * 1024u);

        // The stream gives no access to its samples here, so the track is decoded a second time,
        // whole, to measure it.
        Mesure m = mesurer(chemin);
        EXPECT_GT(m.rms, 0.05);
        EXPECT_LT(m.crete, 0.95);
        // Looping plays the last sample right before the first: that step must
        // be no bigger than the ordinary steps of the music.
        double seam = std::abs(m.dernier - m.premier);
        // Both limits must hold. A last sample of 0.10 and a first of -0.04 make a step of 0.14:
        // under 0.15, yet accepted only if the music's own 99th percentile jump is at least as
        // big.
        EXPECT_LE(seam, m.sautTypique);
        EXPECT_LT(seam, 0.15);
    }
}

TEST(Assets, FontHasTheGlyphsOfTheFrenchTexts)
{
    sf::Font font;
    ASSERT_TRUE(font.openFromFile("data/fonts/zorlane.ttf"));
    // The font says itself which code points it has: a code point it lacks
    // would show its "missing" box, which may measure exactly like a letter
    // (it does like S). A private-use one it cannot have.
    EXPECT_FALSE(font.hasGlyph(U'\uE000'));
    const std::u32string textes = U"SCORE : COMBO 0123456789.X points secs "
                                  U"Durée Objets mangés PARTIE TERMINÉE àâçèéêëîïôùûüÀÇÉÈ";
    for (char32_t c : textes)
    {
        if (c == U' ')
            continue;
        EXPECT_TRUE(font.hasGlyph(c)) << "U+" << std::hex << std::uint32_t(c);
        EXPECT_GT(font.getGlyph(c, 30, false).bounds.size.x, 0.f)
            << "U+" << std::hex << std::uint32_t(c);
    }
}

// A screenshot of one window as a binary PPM and, where a reference screen
// is given, how much of it differs from that screen: the look the shell
// scenarios take many times a second while they wait for a screen. One small
// process does what took four of ImageMagick's (a screenshot, a mask, a
// comparison, a count) in a sixth of their time (28 ms against 176 ms of an
// idle core), so that a loaded machine still gets several looks at a screen
// that shows for two seconds.
//
// Usage: capture WINDOW FILE [REFERENCE [BOX...]]
//   WINDOW     the window id (decimal or 0x hexadecimal)
//   FILE       the screenshot, written as it is (unmasked) as a P6 PPM
//   REFERENCE  a P6 PPM of the window's size: prints the percentage of the
//              pixels, with two decimals, of which a channel differs from
//              the reference's by more than 5% of the full scale (as
//              ImageMagick's compare -fuzz 5% counts them), once each BOX
//              (WIDTHxHEIGHT+X+Y) is blacked out in the screenshot as it is
//              in the reference; 100.00 when the sizes differ
// Exit code: 0 done, 1 no display or the window cannot be read (gone,
// unmapped), 2 bad usage or a reference that cannot be read.

#include "fenetre_x11.hpp"

#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace
{
struct Image
{
    int largeur = 0;
    int hauteur = 0;
    std::vector<std::uint8_t> rgb; // three bytes a pixel, row by row
};

struct Boite
{
    int largeur, hauteur, x, y;
};

// A window's picture comes through requests that fail as X errors (the
// window gone or unmapped between two looks): they are noted, not fatal.
bool g_erreurX = false;
int noterErreur(Display*, XErrorEvent*)
{
    g_erreurX = true;
    return 0;
}

// How far a channel's mask lies from bit 0, and its largest value.
struct Canal
{
    int decalage = 0;
    unsigned long max = 0;
    explicit Canal(unsigned long masque)
    {
        while (masque != 0 && (masque & 1) == 0)
        {
            masque >>= 1;
            ++decalage;
        }
        max = masque;
    }
    // The channel of pixel p on the 0-255 scale (a 16-bit display has 5 or 6 bits).
    std::uint8_t valeur(unsigned long p) const
    {
        if (max == 0)
            return 0;
        return static_cast<std::uint8_t>((((p >> decalage) & max) * 255 + max / 2) / max);
    }
};

std::optional<Image> capturer(Display* display, Window fenetre)
{
    XSetErrorHandler(noterErreur);
    XWindowAttributes attributs;
    if (!XGetWindowAttributes(display, fenetre, &attributs) || g_erreurX ||
        attributs.map_state != IsViewable)
        return std::nullopt;
    XImage* x = XGetImage(display, fenetre, 0, 0, static_cast<unsigned>(attributs.width),
                          static_cast<unsigned>(attributs.height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (x == nullptr || g_erreurX)
    {
        if (x != nullptr)
            XDestroyImage(x);
        return std::nullopt;
    }
    const Canal rouge(x->red_mask), vert(x->green_mask), bleu(x->blue_mask);
    Image image;
    image.largeur = attributs.width;
    image.hauteur = attributs.height;
    image.rgb.reserve(static_cast<std::size_t>(image.largeur) * image.hauteur * 3);
    for (int py = 0; py < image.hauteur; ++py)
        for (int px = 0; px < image.largeur; ++px)
        {
            const unsigned long p = XGetPixel(x, px, py);
            image.rgb.push_back(rouge.valeur(p));
            image.rgb.push_back(vert.valeur(p));
            image.rgb.push_back(bleu.valeur(p));
        }
    XDestroyImage(x);
    return image;
}

bool ecrire(const std::string& chemin, const Image& image)
{
    std::ofstream f(chemin, std::ios::binary);
    f << "P6\n" << image.largeur << " " << image.hauteur << "\n255\n";
    f.write(reinterpret_cast<const char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
    return static_cast<bool>(f);
}

// The next number of a PPM header, past blanks and # comments.
std::optional<int> nombre(const std::string& texte, std::size_t& i)
{
    while (i < texte.size())
    {
        if (texte[i] == '#')
            while (i < texte.size() && texte[i] != '\n')
                ++i;
        else if (std::isspace(static_cast<unsigned char>(texte[i])))
            ++i;
        else
            break;
    }
    std::size_t debut = i;
    while (i < texte.size() && std::isdigit(static_cast<unsigned char>(texte[i])))
        ++i;
    if (i == debut || i - debut > 6)
        return std::nullopt;
    return std::stoi(texte.substr(debut, i - debut));
}

// A P6 PPM, of 8-bit or 16-bit channels (ImageMagick writes either), as 8-bit.
std::optional<Image> lire(const std::string& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (texte.compare(0, 2, "P6") != 0)
        return std::nullopt;
    std::size_t i = 2;
    const auto largeur = nombre(texte, i), hauteur = nombre(texte, i), max = nombre(texte, i);
    if (!largeur || !hauteur || !max || (*max != 255 && *max != 65535) || i >= texte.size())
        return std::nullopt;
    ++i; // the one blank before the pixels
    const std::size_t octets = *max == 255 ? 1 : 2;
    const std::size_t valeurs = static_cast<std::size_t>(*largeur) * *hauteur * 3;
    if (texte.size() - i < valeurs * octets)
        return std::nullopt;
    Image image;
    image.largeur = *largeur;
    image.hauteur = *hauteur;
    image.rgb.resize(valeurs);
    // Of a 16-bit channel, its high byte: ImageMagick widens 8 bits as v * 257.
    for (std::size_t v = 0; v < valeurs; ++v)
        image.rgb[v] = static_cast<std::uint8_t>(texte[i + v * octets]);
    return image;
}

std::optional<Boite> boite(const char* texte)
{
    Boite b{};
    char reste = 0;
    if (std::sscanf(texte, "%dx%d+%d+%d%c", &b.largeur, &b.hauteur, &b.x, &b.y, &reste) != 4 ||
        b.largeur < 0 || b.hauteur < 0)
        return std::nullopt;
    return b;
}

void noircir(Image& image, const Boite& b)
{
    for (int y = std::max(b.y, 0); y < std::min(b.y + b.hauteur, image.hauteur); ++y)
        for (int x = std::max(b.x, 0); x < std::min(b.x + b.largeur, image.largeur); ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(static_cast<std::size_t>(y) * image.largeur + x) * 3 + c] = 0;
}

// The percentage of the pixels with a channel that differs by more than 5%
// of the full scale: ImageMagick's -fuzz 5% count.
double ecart(const Image& a, const Image& b)
{
    if (a.largeur != b.largeur || a.hauteur != b.hauteur || a.rgb.empty())
        return 100.0;
    constexpr int seuil = 255 * 5 / 100; // 12.75, and the differences are whole
    std::size_t differents = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3)
    {
        bool differe = false;
        for (std::size_t c = 0; c < 3; ++c)
            differe = differe || std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > seuil;
        differents += differe;
    }
    return 100.0 * static_cast<double>(differents) / static_cast<double>(a.rgb.size() / 3);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s WINDOW FILE [REFERENCE [BOX...]]\n", argv[0]);
        return 2;
    }
    const auto fenetre = fenetre_x11::lireFenetre(argv[1]);
    if (!fenetre)
    {
        std::fprintf(stderr, "not a window id: %s\n", argv[1]);
        return 2;
    }
    std::optional<Image> reference;
    std::vector<Boite> boites;
    if (argc > 3)
    {
        reference = lire(argv[3]);
        if (!reference)
        {
            std::fprintf(stderr, "not a P6 PPM picture: %s\n", argv[3]);
            return 2;
        }
        for (int i = 4; i < argc; ++i)
        {
            const auto b = boite(argv[i]);
            if (!b)
            {
                std::fprintf(stderr, "not a box WIDTHxHEIGHT+X+Y: %s\n", argv[i]);
                return 2;
            }
            boites.push_back(*b);
        }
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    std::optional<Image> image = capturer(display, *fenetre);
    XCloseDisplay(display);
    if (!image)
    {
        std::fprintf(stderr, "window 0x%lx cannot be read\n", *fenetre);
        return 1;
    }
    if (!ecrire(argv[2], *image))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    if (reference)
    {
        for (const Boite& b : boites)
            noircir(*image, b);
        std::printf("%.2f\n", ecart(*image, *reference));
    }
    return 0;
}

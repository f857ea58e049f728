#include "atlas.hpp"

#include <algorithm>

namespace
{
// The box around the pixels whose alpha is not 0; empty when there are none.
sf::IntRect partieVisible(const sf::Image& image)
{
    const sf::Vector2u taille = image.getSize();
    int gauche = static_cast<int>(taille.x), haut = static_cast<int>(taille.y);
    int droite = 0, bas = 0;
    for (unsigned int y = 0; y < taille.y; ++y)
        for (unsigned int x = 0; x < taille.x; ++x)
            if (image.getPixel({x, y}).a != 0)
            {
                gauche = std::min(gauche, static_cast<int>(x));
                haut = std::min(haut, static_cast<int>(y));
                droite = std::max(droite, static_cast<int>(x) + 1);
                bas = std::max(bas, static_cast<int>(y) + 1);
            }
    if (droite <= gauche || bas <= haut)
        return {};
    return {{gauche, haut}, {droite - gauche, bas - haut}};
}
} // namespace

const Atlas::Region* Atlas::region(const sf::Texture& image)
{
    const auto trouve = std::find(m_images.begin(), m_images.end(), &image);
    if (trouve != m_images.end())
        return &m_regions[static_cast<std::size_t>(trouve - m_images.begin())];

    const sf::Vector2u taille = image.getSize();
    if (taille.x == 0 || taille.y == 0)
        return nullptr;
    const sf::Image pixels = image.copyToImage();
    const sf::IntRect visible = partieVisible(pixels);

    // A new strip, as wide as the old one plus this part, as tall as the tallest.
    const sf::Vector2u avant = m_planche.getSize();
    const unsigned int largeur = avant.x + static_cast<unsigned int>(visible.size.x);
    const unsigned int hauteur = std::max(avant.y, static_cast<unsigned int>(visible.size.y));
    if (largeur > sf::Texture::getMaximumSize() || hauteur > sf::Texture::getMaximumSize())
        return nullptr;
    if (visible.size.x > 0)
    {
        sf::Image planche({largeur, hauteur}, sf::Color::Transparent);
        // Both copies fit by construction: the strip is made to hold them.
        if ((avant.x > 0 && !planche.copy(m_planche, {0, 0})) ||
            !planche.copy(pixels, {avant.x, 0}, visible) || !m_texture.loadFromImage(planche))
            return nullptr;
        m_planche = planche;
    }

    m_images.push_back(&image);
    m_regions.push_back({visible, sf::Vector2f(static_cast<float>(avant.x), 0.f)});
    return &m_regions.back();
}

const sf::Texture& Atlas::getTexture() const
{
    return m_texture;
}

void Atlas::vider()
{
    m_images.clear();
    m_regions.clear();
    m_planche = sf::Image();
    m_texture = sf::Texture();
}

#ifndef ZORLANE_ATLAS_HPP
#define ZORLANE_ATLAS_HPP

#include <SFML/Graphics.hpp>
#include <vector>

// Pictures gathered side by side into one texture of their own, so that many
// sprites of different pictures can be drawn in one call: the software
// renderer pays for every change of texture, and for every pixel of a
// picture's transparent margin. Each picture is kept only by its visible part,
// the box around its pixels that are not fully transparent, read back once
// from the picture itself (no file is read).
class Atlas
{
  public:
    // Where a picture lies in the atlas.
    struct Region
    {
        // The visible part, in the picture's own pixels; empty when nothing shows.
        sf::IntRect visible;
        // The atlas pixel that holds the visible part's top-left corner.
        sf::Vector2f coin;
    };

    Atlas() = default;
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // The picture's region, gathering the picture first if it is new. Null
    // for a picture the atlas cannot hold: empty, or too large for a texture.
    // The answer holds until the next new picture is gathered.
    const Region* region(const sf::Texture& image);

    const sf::Texture& getTexture() const;

    // Forgets every picture, for pictures from another owner.
    void vider();

  private:
    // The pictures by address: an owner that hands them out keeps each one,
    // unchanged, at the same address.
    std::vector<const sf::Texture*> m_images;
    std::vector<Region> m_regions;
    // Visible parts, side by side, kept to build a wider texture when a
    // picture is added.
    sf::Image m_planche;
    sf::Texture m_texture;
};

#endif

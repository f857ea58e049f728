#include "plateforme.hpp"

#include "fonctions.hpp"
#include "map.hpp"

#include "filtreerreurs.hpp"

#include <alc.h>
#include <alext.h>
#include <algorithm>

namespace
{
// Read once for every incarnation of the window; a file that cannot be read
// leaves an empty picture, and the window manager's own icon.
const sf::Image& iconeFenetre()
{
    static const sf::Image icone = []
    {
        sf::Image image;
        Fonctions::chargerFichier(image, Plateforme::ICONE);
        return image;
    }();
    return icone;
}
} // namespace

const char* const Plateforme::CLASSE_FENETRE = "zorlane";
const char* const Plateforme::ICONE = "data\\icon.png";

void Plateforme::creerFenetre(sf::RenderWindow& App, const std::string& titre, sf::Uint32 style)
{
    {
        FiltreErreurs::Retenue retenue;
        App.create(sf::VideoMode(Map::LARGEUR, Map::HAUTEUR, profondeurFenetre()), titre, style,
                   sf::ContextSettings(24, 8, 0));
        if (!synchroVerticaleReglable())
            retenue.taire();
    }
    App.setFramerateLimit(60);
    // The window library shows a window as it makes it, so a window manager
    // could take it in under the library's class, named after the title, and
    // its default icon: hidden while it is dressed, it is taken in anew.
    if (HABILLER_AVANT_PRISE)
        App.setVisible(false);
    const sf::Image& icone = iconeFenetre();
    if (icone.getSize().x > 0 && icone.getSize().y > 0)
        App.setIcon(icone.getSize().x, icone.getSize().y, icone.getPixelsPtr());
    nommerFenetre(App.getSystemHandle());
    if (HABILLER_AVANT_PRISE)
        App.setVisible(true);
    // The window library centres new windows vertically by the screen's width,
    // which puts them partly off a wide screen.
    const sf::VideoMode bureau = sf::VideoMode::getDesktopMode();
    App.setPosition(placeFenetre(sf::Vector2u(bureau.width, bureau.height)));
}

unsigned int Plateforme::profondeurFenetre()
{
    const unsigned int ecran = sf::VideoMode::getDesktopMode().bitsPerPixel;
    return ecran < 24 ? ecran : 32;
}

sf::Vector2i Plateforme::placeFenetre(sf::Vector2u ecran)
{
    return sf::Vector2i(std::max(0, (static_cast<int>(ecran.x) - Map::LARGEUR) / 2),
                        std::max(0, (static_cast<int>(ecran.y) - Map::HAUTEUR) / 2));
}

bool Plateforme::appareilAudioOuvert()
{
    ALCcontext* contexte = alcGetCurrentContext();
    return contexte != nullptr && alcGetContextsDevice(contexte) != nullptr;
}

bool Plateforme::appareilConnecte()
{
    ALCcontext* contexte = alcGetCurrentContext();
    ALCdevice* appareil = contexte != nullptr ? alcGetContextsDevice(contexte) : nullptr;
    if (appareil == nullptr || !alcIsExtensionPresent(appareil, "ALC_EXT_disconnect"))
        return true;
    ALCint connecte = ALC_TRUE;
    alcGetIntegerv(appareil, ALC_CONNECTED, 1, &connecte);
    return connecte != ALC_FALSE;
}

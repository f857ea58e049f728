#include "plateforme.hpp"

#include "filtreerreurs.hpp"
#include "fonctions.hpp"

#include <SFML/Audio/PlaybackDevice.hpp>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Whether the player (or a test) asked for the silent device.
bool& sonMuetDemande()
{
    static bool demande = false;
    return demande;
}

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
const char* const Plateforme::VARIABLE_AUDIO = "ZORLANE_AUDIO";

void Plateforme::preparerSon()
{
    const char* choix = std::getenv(VARIABLE_AUDIO);
    sonMuetDemande() = choix != nullptr && std::strcmp(choix, "null") == 0;
    // Before any audio object: the library opens the device it is told of
    // with the first one.
    if (sonMuetDemande())
        (void)sf::PlaybackDevice::setDeviceToNull();
}

void Plateforme::creerFenetre(sf::RenderWindow& App, const std::string& titre, std::uint32_t style)
{
    {
        FiltreErreurs::Retenue retenue;
        sf::ContextSettings reglages;
        reglages.depthBits = 24;
        reglages.stencilBits = 8;
        App.create(sf::VideoMode({LARGEUR_FENETRE, HAUTEUR_FENETRE}, profondeurFenetre()), titre,
                   style, sf::State::Windowed, reglages);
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
        App.setIcon(icone);
    nommerFenetre(App.getNativeHandle());
    if (HABILLER_AVANT_PRISE)
        App.setVisible(true);
    // The window library centres new windows vertically by the screen's width,
    // which puts them partly off a wide screen.
    const sf::VideoMode bureau = sf::VideoMode::getDesktopMode();
    App.setPosition(placeFenetre(bureau.size));
}

unsigned int Plateforme::profondeurFenetre()
{
    const unsigned int ecran = sf::VideoMode::getDesktopMode().bitsPerPixel;
    return ecran < 24 ? ecran : 32;
}

sf::Vector2i Plateforme::placeFenetre(sf::Vector2u ecran)
{
    return sf::Vector2i(std::max(0, (static_cast<int>(ecran.x) - LARGEUR_FENETRE) / 2),
                        std::max(0, (static_cast<int>(ecran.y) - HAUTEUR_FENETRE) / 2));
}

bool Plateforme::rouvrirAppareilAudio()
{
    return sonMuetDemande() ? sf::PlaybackDevice::setDeviceToNull()
                            : sf::PlaybackDevice::setDeviceToDefault();
}

bool Plateforme::appareilAudioPeutRevenir()
{
    return sonMuetDemande() || appareilSystemePeutRevenir();
}

bool Plateforme::appareilAudioOuvert()
{
    // The library's own fallback is its silent device, which it never counts
    // as the default one; asked for, it is the device the player wanted.
    if (sonMuetDemande())
        return sf::PlaybackDevice::getDevice().has_value();
    return sf::PlaybackDevice::isDefaultDevice();
}

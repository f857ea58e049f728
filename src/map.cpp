#include "map.hpp"

#include "entity.hpp"
#include "fonctions.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"

namespace
{
// The field keeps this many pickups; each one that goes is replaced at once.
const int ENTITES_DEPART = 3;
// Kinds are drawn over 0..10: every draw above the last kind gives the test
// pickup, which thus comes out about four times as often as each other kind.
const int TIRAGE_TYPE = 10;

// Every pixel fully opaque; an empty picture (a file that could not be read)
// is not, and has no pixels to look at.
bool estOpaque(const sf::Texture& image)
{
    if (image.getSize().x == 0 || image.getSize().y == 0)
        return false;
    const sf::Image pixels = image.copyToImage();
    const sf::Vector2u taille = pixels.getSize();
    const std::uint8_t* p = pixels.getPixelsPtr();
    const std::size_t n = static_cast<std::size_t>(taille.x) * taille.y;
    for (std::size_t i = 0; i < n; ++i)
        if (p[4 * i + 3] != 255)
            return false;
    return n > 0;
}
} // namespace

const char* const Map::IMAGE_FOND = "data\\graphics\\map\\background.png";
const sf::FloatRect Map::CHAMP_REPERE({0.f, -static_cast<float>(Personnage::PAS)},
                                      {static_cast<float>(LARGEUR - Personnage::PAS),
                                       static_cast<float>(HAUTEUR)});

Map::Map()
    : m_App(nullptr), m_fusionBackground(sf::BlendAlpha), m_RManager(nullptr), m_Score(nullptr)
{
}

Map::~Map()
{
    supprimerEntity();
}

bool Map::charger(RessourceManager* manager, sf::RenderWindow* app, Score* Score)
{
    m_RManager = manager;
    m_App = app;
    m_Score = Score;
    const sf::Texture& fond = *m_RManager->getImage(IMAGE_FOND);
    m_Background.setTexture(fond, true);
    m_fusionBackground = estOpaque(fond) ? sf::BlendNone : sf::BlendAlpha;
    creerEntity(ENTITES_DEPART);
    return true;
}

void Map::reinitialiser()
{
    supprimerEntity();
    creerEntity(ENTITES_DEPART);
}

void Map::afficherBackground()
{
    m_App->draw(m_Background, m_fusionBackground);
}

void Map::afficherEntity()
{
    for (Entity* entity : m_Entity)
        entity->afficher();
}

bool Map::peuxContinuer(Personnage& Joueur)
{
    return CHAMP_REPERE.contains(Joueur.getPosition());
}

void Map::collisionAvecEntity(Personnage& Joueur)
{
    // Only the head's size counts; it stands at its reference point. Taking a
    // pickup changes neither.
    const sf::Vector2f repere = Joueur.getPosition();
    const sf::Sprite tete = Joueur.getSprite(0);
    // The list grows by a replacement for each pickup taken: a replacement
    // that lands under the head is taken in the same pass.
    for (std::size_t i = 0; i < m_Entity.size();)
    {
        if (!Fonctions::collisionSpriteSprite(tete, m_Entity[i]->getSprite(), MARGE_ENTITE, repere))
        {
            ++i;
            continue;
        }
        m_Entity[i]->estPris(Joueur, *m_Score);
        retirerEntity(i);
        creerEntity(1);
    }
}

void Map::creerEntity(int nombre)
{
    for (int n = 0; n < nombre; ++n)
    {
        // Drawn in this order, one pickup after the other; the corner falls
        // where a pickup the size of a cell still fits in the window.
        const int type = Fonctions::random(0, TIRAGE_TYPE);
        const int x = Fonctions::random(0, LARGEUR - Personnage::PAS);
        const int y = Fonctions::random(0, HAUTEUR - Personnage::PAS);
        m_Entity.push_back(
            new Entity(*m_App, *m_RManager, type, static_cast<float>(x), static_cast<float>(y)));
    }
}

void Map::actionEntity()
{
    for (std::size_t i = 0; i < m_Entity.size();)
    {
        if (!m_Entity[i]->existe())
        {
            ++i;
            continue;
        }
        retirerEntity(i);
        creerEntity(1);
    }
}

std::size_t Map::getNombreEntity() const
{
    return m_Entity.size();
}

const Entity& Map::getEntity(std::size_t i) const
{
    return *m_Entity.at(i);
}

void Map::retirerEntity(std::size_t i)
{
    delete m_Entity[i];
    m_Entity.erase(m_Entity.begin() + static_cast<std::ptrdiff_t>(i));
}

void Map::supprimerEntity()
{
    for (Entity* entity : m_Entity)
        delete entity;
    m_Entity.clear();
}

#include "personnage.hpp"

#include "fonctions.hpp"
#include "ressourcemanager.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace
{
const float PAS = static_cast<float>(Personnage::PAS);
// Self-collision lives partly in the art: the body's box, pulled in by this
// margin, only catches the cell the head enters because the body pictures are
// 20 x 23 with the 17 x 17 cell in their top-left corner (see BODY_BOX in
// tools/sprites.py). With bare 17 x 17 body pictures the snake could never run
// into itself.
const int MARGE_COLLISION = 15;

const int DIRECTION_DEPART = Personnage::GAUCHE;
const sf::Vector2f POSITION_TETE(500.f, 85.f);
const sf::Vector2f POSITION_COU(520.f, 100.f);
const int CELLULES_DEPART = 5;

// Keypad codes and the step each one makes. A new cell stands one step
// behind the tail, and two codes whose steps cancel out are a reversal.
struct Deplacement
{
    int direction;
    sf::Vector2f pas;
};
const Deplacement DEPLACEMENTS[] = {
    {Personnage::HAUT, {0.f, -PAS}},
    {Personnage::BAS, {0.f, PAS}},
    {Personnage::GAUCHE, {-PAS, 0.f}},
    {Personnage::DROITE, {PAS, 0.f}},
};

// Null for a code that is not a direction: such a cell stays where it is.
const Deplacement* deplacement(int direction)
{
    const auto trouve =
        std::find_if(std::begin(DEPLACEMENTS), std::end(DEPLACEMENTS),
                     [direction](const Deplacement& d) { return d.direction == direction; });
    return trouve != std::end(DEPLACEMENTS) ? trouve : nullptr;
}

bool estDemiTour(int precedente, int demandee)
{
    const Deplacement* avant = deplacement(precedente);
    const Deplacement* apres = deplacement(demandee);
    return avant != nullptr && apres != nullptr && avant->pas + apres->pas == sf::Vector2f();
}

using Apparence = Personnage::Apparence;

const Apparence& modeDe(int code)
{
    const auto& a = Personnage::APPARENCES;
    const auto trouve =
        std::find_if(a.begin(), a.end(), [code](const Apparence& m) { return m.mode == code; });
    return trouve != a.end() ? *trouve : a[0];
}

const char* const CORPS_HARDCORE = "data\\graphics\\character\\corpshardcore.png";

// A missing file gives an empty picture, and a cell that shows one must stay
// invisible; drawn as is, it would be a plain white square once the cell has
// the size of an earlier picture.
bool montreUneImage(const sf::Sprite& sprite)
{
    const sf::Vector2u taille = sprite.getTexture().getSize();
    return taille.x > 0 && taille.y > 0;
}

const char* corpsHardcoreTire()
{
    const int tirage = Fonctions::random(0, 5);
    const auto& corps = Personnage::CORPS_HARDCORE_PAR_TIRAGE;
    const int nombre = static_cast<int>(corps.size());
    return tirage >= 0 && tirage < nombre ? corps[static_cast<std::size_t>(tirage)]
                                          : CORPS_HARDCORE;
}
} // namespace

const std::array<Personnage::Apparence, 4> Personnage::APPARENCES = {{
    {MODE_NORMAL, "data\\graphics\\character\\tete.png", "data\\graphics\\character\\corps.png",
     "data\\sounds\\bgm.ogg"},
    {MODE_HARDCORE, "data\\graphics\\character\\tetehardcore.png", nullptr,
     "data\\sounds\\bgmhardcore.ogg"},
    {MODE_MEAT, "data\\graphics\\character\\tetemeat.png",
     "data\\graphics\\character\\corpsmeat.png", "data\\sounds\\bgmmeat.ogg"},
    {MODE_CORTEX, "data\\graphics\\character\\tetecortex.png",
     "data\\graphics\\character\\corpscortex.png", "data\\sounds\\bgmcortex.ogg"},
}};

// Half the cells show the plain hardcore picture, a sixth each a variant; 6,
// which comes out once in 32768 draws, and anything a replaced generator might
// give, show the plain one too.
const std::array<const char*, 7> Personnage::CORPS_HARDCORE_PAR_TIRAGE = {{
    CORPS_HARDCORE,
    CORPS_HARDCORE,
    "data\\graphics\\character\\corpshardcore2.png",
    "data\\graphics\\character\\corpshardcore3.png",
    "data\\graphics\\character\\corpshardcore4.png",
    CORPS_HARDCORE,
    CORPS_HARDCORE,
}};

Personnage::Personnage()
    : m_tempsEntreDeplacement(TEMPS_DEPART), m_mode(MODE_NORMAL), m_App(nullptr),
      m_RManager(nullptr)
{
}

Personnage::~Personnage()
{
    for (sf::Sprite* sprite : m_Sprite)
        delete sprite;
}

void Personnage::charger(sf::RenderWindow* app, RessourceManager* RM)
{
    if (RM != m_RManager)
        m_Atlas.vider();
    m_RManager = RM;
    m_App = app;
    m_tempsEntreDeplacement = TEMPS_DEPART;
    // Straight to the normal pictures: the music is the game loop's business
    // when a game starts.
    m_mode = MODE_NORMAL;
    const Apparence& normal = modeDe(MODE_NORMAL);
    ajoutterCellule(DIRECTION_DEPART, *m_RManager->getImage(normal.tete), POSITION_TETE);
    ajoutterCellule(DIRECTION_DEPART, *m_RManager->getImage(normal.corps), POSITION_COU);
    ajoutterQueue(CELLULES_DEPART);
    m_ClockDeplacement.restart();
}

void Personnage::reinitialiser()
{
    for (sf::Sprite* sprite : m_Sprite)
        delete sprite;
    m_Sprite.clear();
    m_Direction.clear();
    charger(m_App, m_RManager);
}

void Personnage::afficher()
{
    // Tail first, so that each cell covers the one behind it and the head is
    // on top. The cells go out as one batch; a cell the batch cannot show as
    // its sprite would is drawn alone, in its turn.
    for (auto it = m_Sprite.rbegin(); it != m_Sprite.rend(); ++it)
    {
        const sf::Sprite& cellule = **it;
        if (!montreUneImage(cellule) || ajouterAuLot(cellule))
            continue;
        dessinerLot();
        m_App->draw(cellule);
    }
    dessinerLot();
}

bool Personnage::bouger()
{
    const bool intact = !collision();
    if (m_Direction.empty() || !(m_ClockDeplacement.getElapsedTime() > m_tempsEntreDeplacement / 2))
        return intact;

    for (std::size_t i = 0; i < m_Sprite.size(); ++i)
        if (const Deplacement* d = deplacement(m_Direction[i]))
            m_Sprite[i]->move(d->pas);
    // Each cell takes the heading of the one ahead, so the body walks the
    // head's path one step behind.
    m_Direction.insert(m_Direction.begin(), m_Direction.front());
    m_Direction.pop_back();
    m_ClockDeplacement.restart();
    m_collisionConnue = false;
    return intact;
}

bool Personnage::collision() const
{
    // The head is tested with the neck's box, the size the body shares. The
    // neck always lies next to the head, so only cells from the third on count.
    if (m_collisionConnue)
        return m_collision;
    const sf::Vector2f repere = getPosition();
    m_collision = false;
    for (std::size_t i = 2; i < m_Sprite.size() && !m_collision; ++i)
        m_collision =
            Fonctions::collisionSpriteSprite(*m_Sprite[1], *m_Sprite[i], MARGE_COLLISION, repere);
    m_collisionConnue = true;
    return m_collision;
}

void Personnage::ajoutterQueue(int nb)
{
    for (int i = 0; i < nb && !m_Sprite.empty(); ++i)
    {
        const int direction = m_Direction.back();
        sf::Vector2f position;
        // Behind a tail that does not move there is no "behind": the cell
        // waits at the corner of the window.
        if (const Deplacement* d = deplacement(direction))
            position = m_Sprite.back()->getPosition() - d->pas;
        ajoutterCellule(direction, imageCorps(), position);
    }
}

void Personnage::augmenterTempsEntreDeplacement(float tps)
{
    const float temps = m_tempsEntreDeplacement + tps;
    m_tempsEntreDeplacement = temps < TEMPS_MAX ? temps : TEMPS_MAX;
}

void Personnage::reduireTempsEntreDeplacement(float tps)
{
    const float temps = m_tempsEntreDeplacement - tps;
    m_tempsEntreDeplacement = temps > TEMPS_MIN ? temps : TEMPS_MIN;
}

void Personnage::setDirection(int dir)
{
    // Measured against the neck, the heading of the last step: turns made
    // between two steps cannot add up to a reversal.
    if (m_Direction.size() < 2 || estDemiTour(m_Direction[1], dir))
        return;
    m_Direction[0] = dir;
}

void Personnage::activerNormalMode()
{
    changerMode(MODE_NORMAL);
}

void Personnage::activerHardcoreMode()
{
    changerMode(MODE_HARDCORE);
}

void Personnage::activerMeatMode()
{
    changerMode(MODE_MEAT);
}

void Personnage::activerCortexMode()
{
    changerMode(MODE_CORTEX);
}

sf::Vector2f Personnage::getPosition() const
{
    if (m_Sprite.empty())
        return {};
    return m_Sprite.front()->getPosition() + sf::Vector2f(0.f, static_cast<float>(DECALAGE_REPERE));
}

sf::Sprite Personnage::getSprite(unsigned int id) const
{
    if (m_Sprite.empty())
        return sf::Sprite(Fonctions::textureVide());
    return *m_Sprite[std::min<std::size_t>(id, m_Sprite.size() - 1)];
}

int Personnage::getTaille() const
{
    return static_cast<int>(m_Direction.size());
}

int Personnage::getMode() const
{
    return m_mode;
}

float Personnage::getTempsEntreDeplacement() const
{
    return m_tempsEntreDeplacement;
}

int Personnage::getDirection(unsigned int id) const
{
    return id < m_Direction.size() ? m_Direction[id] : 0;
}

void Personnage::ajoutterCellule(int direction, const sf::Texture& image, sf::Vector2f position)
{
    sf::Sprite* sprite = new sf::Sprite(image);
    sprite->setPosition(position);
    m_Sprite.push_back(sprite);
    m_Direction.push_back(direction);
    m_collisionConnue = false;
}

bool Personnage::ajouterAuLot(const sf::Sprite& cellule)
{
    const sf::Texture& image = cellule.getTexture();
    const sf::IntRect rect = cellule.getTextureRect();
    if (rect.size.x == 0 || rect.size.y == 0)
        return true;
    // The atlas holds each picture as it is, pixel for pixel: a rectangle that
    // reaches past its picture (a cell keeps the size of its first picture)
    // shows the picture's edge stretched, which only the picture itself draws.
    const sf::Vector2i taille(image.getSize());
    if (rect.size.x < 0 || rect.size.y < 0 || rect.position.x < 0 || rect.position.y < 0 ||
        rect.position.x + rect.size.x > taille.x || rect.position.y + rect.size.y > taille.y ||
        image.isSmooth() || image.isRepeated())
        return false;
    const Atlas::Region* region = m_Atlas.region(image);
    if (region == nullptr)
        return false;
    // Only the visible part within the cell's rectangle: the rest is
    // transparent and leaves the screen as it is.
    const std::optional<sf::IntRect> commune = rect.findIntersection(region->visible);
    if (!commune)
        return true;
    const sf::IntRect& partie = *commune;

    const float gauche = static_cast<float>(partie.position.x - rect.position.x);
    const float haut = static_cast<float>(partie.position.y - rect.position.y);
    const float largeur = static_cast<float>(partie.size.x);
    const float hauteur = static_cast<float>(partie.size.y);
    const float u =
        region->coin.x + static_cast<float>(partie.position.x - region->visible.position.x);
    const float v =
        region->coin.y + static_cast<float>(partie.position.y - region->visible.position.y);
    const sf::Transform& transformation = cellule.getTransform();
    const sf::Color couleur = cellule.getColor();
    const auto coin = [&](float x, float y) {
        m_Lot.append(
            {transformation.transformPoint({gauche + x, haut + y}), couleur, {u + x, v + y}});
    };
    // The cell's rectangle as two triangles sharing its diagonal.
    coin(0.f, 0.f);
    coin(largeur, 0.f);
    coin(largeur, hauteur);
    coin(0.f, 0.f);
    coin(largeur, hauteur);
    coin(0.f, hauteur);
    return true;
}

void Personnage::dessinerLot()
{
    if (m_Lot.getVertexCount() == 0)
        return;
    m_App->draw(m_Lot, sf::RenderStates(&m_Atlas.getTexture()));
    m_Lot.clear();
}

sf::Texture& Personnage::imageCorps() const
{
    const char* corps = modeDe(m_mode).corps;
    return *m_RManager->getImage(corps != nullptr ? corps : corpsHardcoreTire());
}

void Personnage::changerMode(int mode)
{
    // Switching into the mode in force would restart its music and redraw the
    // hardcore pattern.
    if (m_mode == mode)
        return;
    m_mode = mode;
    const Apparence& m = modeDe(mode);
    // A cell keeps the size of its first picture: setTexture without resetting
    // the rectangle.
    if (!m_Sprite.empty())
        m_Sprite.front()->setTexture(*m_RManager->getImage(m.tete));
    m_RManager->changerBGM(m.musique);
    for (std::size_t i = 1; i < m_Sprite.size(); ++i)
        m_Sprite[i]->setTexture(imageCorps());
}

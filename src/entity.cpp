#include "entity.hpp"

#include "personnage.hpp"
#include "ressourcemanager.hpp"
#include "score.hpp"

#include <cmath>
#include <optional>
#include <string>

namespace
{
const char* const DOSSIER_IMAGES = "data\\graphics\\map\\entity\\";
const char* const SON_CROC = "data\\sounds\\croc.wav";
const char* const SON_CORTEX = "data\\sounds\\cortex.wav";
// The blinking shows and hides the picture by quarter seconds of age.
const float QUART = 0.25f;

// One effect of a pickup on the snake or the score, with its amount.
using Effet = void (*)(Personnage&, Score&, float);
// The table holds every amount as a float, so the effects that need a whole number cut it back to
// an int; the mode switches ignore theirs.
const Effet GRANDIR = [](Personnage& j, Score&, float n) { j.ajoutterQueue(static_cast<int>(n)); };
const Effet RALENTIR = [](Personnage& j, Score&, float t) { j.augmenterTempsEntreDeplacement(t); };
const Effet ACCELERER = [](Personnage& j, Score&, float t) { j.reduireTempsEntreDeplacement(t); };
const Effet POINTS = [](Personnage&, Score& s, float p) { s.ajoutterPoints(static_cast<int>(p)); };
const Effet MULTIPLIER = [](Personnage&, Score& s, float f) { s.augmenterMultiplier(f); };
const Effet FOIS_SCORE = [](Personnage&, Score& s, float f) { s.multiplierScore(f); };
const Effet HARDCORE = [](Personnage& j, Score&, float) { j.activerHardcoreMode(); };
const Effet MEAT = [](Personnage& j, Score&, float) { j.activerMeatMode(); };
const Effet CORTEX = [](Personnage& j, Score&, float) { j.activerCortexMode(); };

struct Action
{
    Effet effet; // null ends the list
    float montant;
};

struct Sorte
{
    const char* image;
    // A mode pickup does nothing at all for a snake already in its mode.
    std::optional<int> modeDejaPris;
    // Slots a row leaves out are zeroed, so their effet is null and stops the loop in estPris: the
    // first row has three effects and two nulls. A row that fills all five has no null and ends
    // with the array.
    Action actions[5];
};

// Indexed by kind; the effects apply in the order given.
const Sorte SORTES[Entity::NOMBRE_TYPES] = {
    {"test.png", std::nullopt, {{GRANDIR, 3}, {ACCELERER, 0.01f}, {POINTS, 5}}},
    {"test2.png", std::nullopt, {{GRANDIR, 7}, {RALENTIR, 0.015f}, {POINTS, 10}}},
    {"test3.png", std::nullopt, {{GRANDIR, 1}, {ACCELERER, 0.025f}, {POINTS, 3}}},
    {"test4.png", std::nullopt, {{GRANDIR, 10}, {RALENTIR, 0.04f}, {POINTS, 15}}},
    {"cut.png",
     Personnage::MODE_HARDCORE,
     {{HARDCORE, 0}, {ACCELERER, 0.05f}, {GRANDIR, 5}, {POINTS, 200}, {MULTIPLIER, 0.5f}}},
    {"pansement.png",
     Personnage::MODE_MEAT,
     {{MEAT, 0}, {ACCELERER, 0.1f}, {GRANDIR, 5}, {POINTS, 500}, {MULTIPLIER, 0.75f}}},
    {"cortex.png",
     Personnage::MODE_CORTEX,
     {{CORTEX, 0}, {RALENTIR, 0.05f}, {GRANDIR, 10}, {POINTS, 1000}, {MULTIPLIER, 0.75f}}},
    {"soldes5.png", std::nullopt, {{GRANDIR, 10}, {FOIS_SCORE, 1.05f}}},
};

int typeValide(int type)
{
    return type >= 0 && type < Entity::NOMBRE_TYPES ? type : Entity::TYPE_TEST;
}
} // namespace

Entity::Entity(sf::RenderWindow& app, RessourceManager& ressourceManager, int type, float x,
               float y)
    : m_type(typeValide(type)), m_x(x), m_y(y), m_dureeDeVie(DUREE_DE_VIE), m_App(app),
      m_Sprite(new sf::Sprite(*ressourceManager.getImage(image(m_type)))),
      m_RManager(ressourceManager)
{
    m_Sprite->setPosition({m_x, m_y});
    m_Clock.restart();
}

Entity::~Entity()
{
    delete m_Sprite;
}

void Entity::estPris(Personnage& Joueur, Score& Score)
{
    // A kind without a mode gives nullopt, which differs from every mode number, so its effects
    // run whatever the snake's mode. A mode kind skips them when its mode is the snake's own; the
    // sound below plays either way.
    if (modeDonne(m_type) != Joueur.getMode())
        for (const Action& a : SORTES[m_type].actions)
        {
            if (a.effet == nullptr)
                break;
            a.effet(Joueur, Score, a.montant);
        }
    // Read after the effects: the cortex pickup itself already sounds like cortex.
    m_RManager.joueSon(Joueur.getMode() == Personnage::MODE_CORTEX ? SON_CORTEX : SON_CROC);
}

std::string Entity::image(int type)
{
    return std::string(DOSSIER_IMAGES) + SORTES[typeValide(type)].image;
}

std::optional<int> Entity::modeDonne(int type)
{
    return SORTES[typeValide(type)].modeDejaPris;
}

void Entity::afficher()
{
    m_App.draw(*m_Sprite);
}

bool Entity::existe()
{
    const float age = m_Clock.getElapsedTime();
    if (age > m_dureeDeVie - DUREE_CLIGNOTEMENT)
    {
        // Blinking starts past 11 s (15 - 4). Age 11.1 falls in quarter 44, even, so the picture
        // is hidden; age 11.3 falls in quarter 45, odd, so it shows again.
        const bool cache = static_cast<long>(std::floor(age / QUART)) % 2 == 0;
        m_Sprite->setColor(cache ? sf::Color(0, 0, 0, 0) : sf::Color(255, 255, 255, 255));
    }
    return age > m_dureeDeVie;
}

sf::Sprite Entity::getSprite() const
{
    return *m_Sprite;
}

int Entity::getType() const
{
    return m_type;
}

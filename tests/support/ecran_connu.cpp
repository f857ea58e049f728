// Writes the screen knowledge of the test drivers as KEY=VALUE lines, for
// the shell scenarios (sourced) and the Python helpers (read line by line):
// the game's own constants and tables, and the rest of what
// tests/support/ecran.hpp holds. Boxes are ImageMagick geometries,
// WIDTHxHEIGHT+X+Y; points are "X Y"; pictures are paths within the data folder.
//
// Usage: ecran_connu DATA_DIR > FILE
//   DATA_DIR  the game's data folder, whose pictures give the points to click
//             on the buttons and the pickups' reach

#include "InfSystem.hpp"
#include "ecran.hpp"
#include "entity.hpp"
#include "map.hpp"
#include "personnage.hpp"
#include "plateforme.hpp"
#include "score.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// An offset as ImageMagick writes it: +N or -N.
std::string decalage(int n)
{
    return (n < 0 ? "" : "+") + std::to_string(n);
}

std::string geometrie(const ecran::Boite& b)
{
    return std::to_string(b.largeur) + "x" + std::to_string(b.hauteur) + decalage(b.x) +
           decalage(b.y);
}

std::string point(sf::Vector2f p)
{
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

std::string point(const std::optional<sf::Vector2i>& p)
{
    return p ? std::to_string(p->x) + " " + std::to_string(p->y) : "";
}

// The game's pictures, as paths within the data folder, separated by spaces.
std::string images(const std::vector<std::string>& chemins)
{
    std::string liste;
    for (const std::string& c : chemins)
        liste += (liste.empty() ? "" : " ") + ecran::dansDonnees(c);
    return liste;
}

// A picture of the game read from the data folder; the knowledge cannot be
// written without it.
sf::Image lire(const std::string& donnees, const std::string& cheminJeu)
{
    sf::Image image;
    const std::string chemin = donnees + "/" + ecran::dansDonnees(cheminJeu);
    if (!image.loadFromFile(chemin))
    {
        std::cerr << "ecran_connu: cannot read " << chemin << "\n";
        std::exit(1);
    }
    return image;
}

// The value in single quotes, as the shell reads it back.
void ligne(const char* cle, const std::string& valeur)
{
    std::cout << cle << "='" << valeur << "'\n";
}

// A text of the game as the text reader takes it: "\n" for a line break.
std::string echappe(const std::string& texte)
{
    std::string sortie;
    for (char c : texte)
        sortie += c == '\n' ? std::string("\\n") : std::string(1, c);
    return sortie;
}

// A figure as the game's streams write it.
template <typename T> std::string enTexte(T figure)
{
    std::ostringstream flux;
    flux << figure;
    return flux.str();
}

// What a text of the game holds around its figures, which it shows in that
// order: the text before the first, between each two, after the last.
std::vector<std::string> autour(const std::string& texte, const std::vector<std::string>& figures)
{
    std::vector<std::string> morceaux;
    std::size_t debut = 0;
    for (const std::string& f : figures)
    {
        const std::size_t place = texte.find(f, debut);
        if (place == std::string::npos)
        {
            std::cerr << "ecran_connu: no figure " << f << " in the game's text '" << texte
                      << "'\n";
            std::exit(1);
        }
        morceaux.push_back(echappe(texte.substr(debut, place - debut)));
        debut = place + f.size();
    }
    morceaux.push_back(echappe(texte.substr(debut)));
    return morceaux;
}

struct NomDirection
{
    int direction;
    const char* nom;
};
const NomDirection DIRECTIONS[] = {
    {Personnage::HAUT, "HAUT"},
    {Personnage::BAS, "BAS"},
    {Personnage::GAUCHE, "GAUCHE"},
    {Personnage::DROITE, "DROITE"},
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " DATA_DIR > FILE\n";
        return 2;
    }
    const std::string donnees = argv[1];
    std::cout << "# The test drivers' screen knowledge, written by ecran_connu at build time.\n";
    ligne("ECRAN_LARGEUR", std::to_string(Map::LARGEUR));
    ligne("ECRAN_HAUTEUR", std::to_string(Map::HAUTEUR));
    ligne("ECRAN_TAILLE", std::to_string(Map::LARGEUR) + "x" + std::to_string(Map::HAUTEUR));
    ligne("ECRAN_PIXELS", std::to_string(Map::LARGEUR * Map::HAUTEUR));
    ligne("TITRE_JEU", InfSystem::TITRE_JEU);
    ligne("TITRE_OUTRO", InfSystem::TITRE_OUTRO);
    // Seconds a whole fade lasts, unless the player cuts it short.
    ligne("DUREE_DEGRADE",
          std::to_string(2.f * InfSystem::TEMPS_TRANSITION + InfSystem::TEMPS_AFFICHAGE));
    ligne("CLASSE_FENETRE", Plateforme::CLASSE_FENETRE);
    ligne("BOUTON_HAUT", point(InfSystem::PLACE_HAUT));
    ligne("BOUTON_BAS", point(InfSystem::PLACE_BAS));
    ligne("PAS", std::to_string(Personnage::PAS));
    // Seconds a pickup lies on the field, the last of which it blinks.
    ligne("OBJET_VIE", std::to_string(Entity::DUREE_DE_VIE));
    ligne("OBJET_CLIGNOTEMENT", std::to_string(Entity::DUREE_CLIGNOTEMENT));
    ligne("TEXTE_FPS", geometrie(ecran::texteFps()));
    ligne("TEXTE_SCORE", geometrie(ecran::texteScore()));
    ligne("FIGURES_STATISTIQUES_HAUT", geometrie(ecran::figuresStatistiquesHaut()));
    ligne("FIGURES_STATISTIQUES_BAS", geometrie(ecran::figuresStatistiquesBas()));
    // The text reader's boxes, each holding one figure of the statistics screen.
    ligne("LECTURE_STAT_SCORE", geometrie(ecran::figureStatistique(Score::FIGURE_SCORE)));
    ligne("LECTURE_STAT_MULTIPLICATEUR",
          geometrie(ecran::figureStatistique(Score::FIGURE_MULTIPLICATEUR)));
    ligne("LECTURE_STAT_DUREE", geometrie(ecran::figureStatistique(Score::FIGURE_DUREE)));
    ligne("LECTURE_STAT_LONGUEUR", geometrie(ecran::figureStatistique(Score::FIGURE_LONGUEUR)));
    // Where to click each button: its opaque pixel nearest its centre; and a
    // fully transparent pixel of the start button, a click beside it (empty
    // when the picture has none).
    const InfSystem::PlanMenu& menu = InfSystem::PLAN_MENU;
    const InfSystem::PlanMenu& pause = InfSystem::PLAN_PAUSE;
    const sf::Image commencer = lire(donnees, menu.haut);
    ligne("POINT_COMMENCER", point(ecran::pointOpaque(commencer, InfSystem::PLACE_HAUT)));
    ligne("POINT_QUITTER",
          point(ecran::pointOpaque(lire(donnees, menu.bas), InfSystem::PLACE_BAS)));
    ligne("POINT_CONTINUER",
          point(ecran::pointOpaque(lire(donnees, pause.haut), InfSystem::PLACE_HAUT)));
    ligne("POINT_RETOUR",
          point(ecran::pointOpaque(lire(donnees, pause.bas), InfSystem::PLACE_BAS)));
    ligne("POINT_COMMENCER_TRANSPARENT",
          point(ecran::pointTransparent(commencer, InfSystem::PLACE_HAUT)));
    ligne("POINT_NEUTRE", std::to_string(ecran::NEUTRE_X) + " " + std::to_string(ecran::NEUTRE_Y));
    // The steering keys, from the game's own table: the arrow (TOUCHE_*) and
    // the letter (LETTRE_*) of each direction.
    for (const NomDirection& d : DIRECTIONS)
    {
        ligne((std::string("TOUCHE_") + d.nom).c_str(), ecran::flecheDe(d.direction));
        ligne((std::string("LETTRE_") + d.nom).c_str(), ecran::lettreDe(d.direction));
    }
    // The test keys, from the game's own table: TOUCHE_TEST_GRANDIR='F1', ...
    for (const InfSystem::ToucheTest& t : InfSystem::TOUCHES_TEST)
        ligne((std::string("TOUCHE_TEST_") + t.nom).c_str(), ecran::nomX(t.touche));
    // How many presses of the slower test key take a new game's snake to
    // the slowest it can be, and of the faster one to the fastest.
    ligne("APPUIS_PLUS_LENT", std::to_string(ecran::appuisPlusLent()));
    ligne("APPUIS_PLUS_VITE", std::to_string(ecran::appuisPlusVite()));

    // What the game's texts hold around their figures, for the shell to write
    // each text the screen may show: the score text of play, and the
    // statistics figures that the text reader reads. Written for figures
    // that no caption holds, then cut at each figure.
    Score score(nullptr);
    score.ajoutterPoints(4321);
    score.augmenterMultiplier(0.75f);
    const double duree = 987;
    const int longueur = 246;
    const std::string points = enTexte(static_cast<long long>(score.getScore()));
    const std::string multiplicateur = enTexte(score.getMultiplier());
    const std::vector<std::string> hud = autour(score.texteHud(), {points, multiplicateur});
    ligne("HUD_AVANT_SCORE", hud[0]);
    ligne("HUD_AVANT_COMBO", hud[1]);
    ligne("HUD_APRES_COMBO", hud[2]);
    const sf::Font police;
    const std::array<sf::Text, Score::NOMBRE_FIGURES> textes =
        score.textesScores(police, duree, longueur);
    const struct
    {
        const char* nom;
        Score::Figure rang;
        std::string figure;
    } STATISTIQUES[] = {
        {"SCORE", Score::FIGURE_SCORE, points},
        {"MULTIPLICATEUR", Score::FIGURE_MULTIPLICATEUR, multiplicateur},
        {"DUREE", Score::FIGURE_DUREE, enTexte(static_cast<long long>(duree))},
        {"LONGUEUR", Score::FIGURE_LONGUEUR, enTexte(longueur)},
    };
    for (const auto& s : STATISTIQUES)
    {
        const std::vector<std::string> morceaux =
            autour(textes[s.rang].getString().toAnsiString(), {s.figure});
        ligne((std::string("AVANT_STAT_") + s.nom).c_str(), morceaux[0]);
        ligne((std::string("APRES_STAT_") + s.nom).c_str(), morceaux[1]);
    }
    ligne("IMAGE_STATISTIQUES", images({Score::FOND_STATISTIQUES}));

    // The pictures the screenshot reader looks for, from the game's tables:
    // the field's backdrop; each pickup kind's picture, by kind; each mode's
    // head; every body picture.
    ligne("IMAGE_CHAMP", images({Map::IMAGE_FOND}));
    std::vector<std::string> objets, tetes, corps;
    for (int type = 0; type < Entity::NOMBRE_TYPES; ++type)
        objets.push_back(Entity::image(type));
    ligne("IMAGES_OBJETS", images(objets));
    for (const Personnage::Apparence& a : Personnage::APPARENCES)
    {
        tetes.push_back(a.tete);
        if (a.corps != nullptr)
            corps.push_back(a.corps);
    }
    for (const char* c : Personnage::CORPS_HARDCORE_PAR_TIRAGE)
        if (std::find(corps.begin(), corps.end(), c) == corps.end())
            corps.push_back(c);
    ligne("IMAGES_TETES", images(tetes));
    ligne("IMAGES_CORPS", images(corps));
    // For each kind, by kind, the head of the mode its pickup switches the
    // snake to, "-" for a kind that switches none: such a pickup does nothing
    // for a snake that already shows that head.
    std::string tetesDesObjets;
    for (int type = 0; type < Entity::NOMBRE_TYPES; ++type)
    {
        std::string tete = "-";
        if (const std::optional<int> mode = Entity::modeDonne(type))
            for (const Personnage::Apparence& a : Personnage::APPARENCES)
                if (a.mode == *mode)
                    tete = ecran::dansDonnees(a.tete);
        tetesDesObjets += (type == 0 ? "" : " ") + tete;
    }
    ligne("TETES_DES_OBJETS", tetesDesObjets);
    // The head's reference point: how far below the head's corner it stands,
    // and where on the field it may stand.
    ligne("DECALAGE_REPERE", std::to_string(Personnage::DECALAGE_REPERE));
    const sf::FloatRect& champ = Map::CHAMP_REPERE;
    ligne("CHAMP_REPERE",
          geometrie({static_cast<int>(champ.position.x), static_cast<int>(champ.position.y),
                     static_cast<int>(champ.size.x), static_cast<int>(champ.size.y)}));
    // How far a pickup's corner may lie from the reference point, on either
    // axis, for the head to take it: the head's box and the pickup's, each
    // pulled in by the playfield's margin, must meet. A cell keeps the size of
    // its first picture: the head has the normal head's size.
    const auto normal = std::find_if(Personnage::APPARENCES.begin(), Personnage::APPARENCES.end(),
                                     [](const Personnage::Apparence& a)
                                     { return a.mode == Personnage::MODE_NORMAL; });
    const sf::Vector2u tete = lire(donnees, normal->tete).getSize();
    unsigned int portee = std::min(tete.x, tete.y);
    for (const std::string& o : objets)
    {
        const sf::Vector2u taille = lire(donnees, o).getSize();
        portee = std::min({portee, taille.x, taille.y});
    }
    ligne("PORTEE_OBJET", std::to_string(static_cast<int>(portee) - Map::MARGE_ENTITE));
    return 0;
}

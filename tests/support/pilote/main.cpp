// The pilot: plays the real game from the outside, as a player would (see
// pilote.hpp), and tells how it ended.
//
// Usage: pilote SCENARIO [OPTIONS] -- GAME [ARGUMENTS...]
//   partie                 a short game: intro cut short, start, test keys, pause, a game
//                          lost against a wall, its statistics, another game left through the
//                          pause menu, quit, outro cut short
//   tempete SECONDS SEED   random input for SECONDS, every state reached, then a close request;
//                          SEED "hasard" draws one (it is printed either way)
//   fermer STATE           a close request in STATE: menu, jeu, pause, gameover,
//                          statistiques or outro
// Options:
//   --donnees DIR       the intact asset folder whose pictures tell the screens apart and
//                       place the buttons (default: data)
//   --delai SECONDS     the longest the game may run before it counts as hung (default 60)
//   --coupe echap|clic  how the intro and the outro are cut short (default echap)
//   --surveiller FILE   also tells whether the game opened FILE
//   --trace             prints every input and every screen seen
// The game runs in the current directory. Exit code: 0 when the game ended by
// itself with exit code 0, in time, with little on stderr, and the scenario's
// checks held; 1 otherwise; 2 on bad usage.

#include "pilote.hpp"

#include <exception>
#include <iostream>
#include <map>
#include <string>

namespace
{
int usage(const char* programme)
{
    std::cerr << "usage: " << programme
              << " partie|tempete SECONDS SEED|fermer STATE [--donnees DIR] [--delai S]"
                 " [--coupe echap|clic] [--surveiller FILE] -- GAME [ARGUMENTS...]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    pilote::Options o;
    int i = 1;
    if (i >= argc)
        return usage(argv[0]);
    o.scenario = argv[i++];
    const std::map<std::string, int> nombreArguments = {
        {"partie", 0}, {"tempete", 2}, {"fermer", 1}};
    const auto trouve = nombreArguments.find(o.scenario);
    if (trouve == nombreArguments.end())
        return usage(argv[0]);
    for (int n = 0; n < trouve->second && i < argc; ++n)
        o.arguments.push_back(argv[i++]);
    if (static_cast<int>(o.arguments.size()) != trouve->second)
        return usage(argv[0]);
    for (; i < argc; ++i)
    {
        const std::string a = argv[i];
        const bool avecValeur = i + 1 < argc;
        if (a == "--")
        {
            o.commande.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "--donnees" && avecValeur)
            o.donnees = argv[++i];
        else if (a == "--delai" && avecValeur)
            o.delai = std::stod(argv[++i]);
        else if (a == "--coupe" && avecValeur)
            o.coupeParClic = std::string(argv[++i]) == "clic";
        else if (a == "--surveiller" && avecValeur)
            o.surveiller = argv[++i];
        else if (a == "--trace")
            o.trace = true;
        else
            return usage(argv[0]);
    }
    if (o.commande.empty())
        return usage(argv[0]);

    try
    {
        pilote::Pilote joueur(o);
        return joueur.executer() ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::cerr << "pilote: " << e.what() << "\n";
        return 1;
    }
}

// What a frame pays when the game asks the manager for a picture or an effect
// it already holds: a linear scan of the cache by path.
#include "ressourcemanager.hpp"
#include "silence.hpp"

#include <SFML/System/Err.hpp>
#include <benchmark/benchmark.h>
#include <iostream>
#include <string>

namespace
{
void CacheHitAmongAssets(benchmark::State& state)
{
    jouerEnSilence();
    // The paths are made up: keep the load failures, the libraries' lines and
    // the game's own, out of the figures' output.
    std::streambuf* bibliotheques = sf::err().rdbuf(nullptr);
    std::streambuf* jeu = std::cerr.rdbuf(nullptr);
    RessourceManager manager;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        manager.getSoudBuffer("data\\missing\\asset" + std::to_string(i) + ".wav");
    std::cerr.rdbuf(jeu);
    sf::err().rdbuf(bibliotheques);
    const std::string dernier = "data\\missing\\asset" + std::to_string(n - 1) + ".wav";
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.getSoudBuffer(dernier));
}
BENCHMARK(CacheHitAmongAssets)->Arg(8)->Arg(32)->Arg(128);
} // namespace

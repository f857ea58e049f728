// What a frame of play pays for the snake as it grows: one step and the
// self-collision test, which looks at every body cell.
#include "horloge.hpp"
#include "personnage.hpp"
#include "ressourcemanager.hpp"
#include "silence.hpp"

#include <SFML/System/Err.hpp>
#include <benchmark/benchmark.h>

namespace
{
void PasEtCollision(benchmark::State& state)
{
    jouerEnSilence();
    // Without the asset folder the pictures are empty: no cell ever hits, so
    // every frame tests the whole body, the dearest case.
    std::streambuf* journal = sf::err().rdbuf(nullptr);
    Horloge::utiliserTempsManuel();
    RessourceManager manager;
    Personnage serpent;
    serpent.charger(nullptr, &manager);
    serpent.ajoutterQueue(static_cast<int>(state.range(0)) - serpent.getTaille());

    for (auto _ : state)
    {
        Horloge::avancer(1.0);
        benchmark::DoNotOptimize(serpent.bouger());
        benchmark::DoNotOptimize(serpent.collision());
    }
    state.SetComplexityN(state.range(0));

    Horloge::utiliserTempsReel();
    sf::err().rdbuf(journal);
}
BENCHMARK(PasEtCollision)->Arg(7)->Arg(100)->Arg(500)->Arg(2000)->Complexity();
} // namespace

// Every unit suite starts as the game does: before any window or audio
// object, Plateforme::preparer settles what the libraries read once, among it
// the sound device that the environment asks for (the tests' asks for the
// audio library's silent device, ZORLANE_AUDIO=null). Without it the suites
// would play to whatever the machine has, or to nothing.
#include "plateforme.hpp"

#include <gtest/gtest.h>

namespace
{
class Preparation : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        Plateforme::preparer();
    }
};

// GoogleTest owns the environment and sets it up before the first test.
[[maybe_unused]] const ::testing::Environment* const PREPARATION =
    ::testing::AddGlobalTestEnvironment(new Preparation);
} // namespace

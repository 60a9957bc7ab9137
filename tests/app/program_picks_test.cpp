// The draw's picks as the program itself wires them: the application object installs its own
// platform, and a draw prepared on it is looked for among everything the clock-seeded generator
// the show once drew from can give (all 2^32 of its states). The other randomness tests hand the
// system's generator to the draw themselves, so they would still pass if the program's platform
// went back to that generator; this one would not. It proves no more than that: a weak source of
// another kind would pass it.
#include <gtest/gtest.h>

#include <vector>

#include "app/application.h"
#include "motion/platform.h"
#include "support/headless_show.h"
#include "support/old_seed_search.h"

namespace pelora {
namespace {

constexpr unsigned searchThreads = 2;

// The draw a show prepares on whatever platform the program installed.
LandingOrder drawOnTheProgramsPlatform() {
    testing::HeadlessShow show;
    show.cycle.TirageAlea();
    return show.drawnOrder();
}

class ProgramPicks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 3;
        static char name[] = "pelora";
        static char option[] = "-platform";
        static char offscreen[] = "offscreen";
        static char* argv[] = {name, option, offscreen, nullptr};
        application_ = new TApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
    }
    static TApplication* application_;
};
TApplication* ProgramPicks::application_ = nullptr;

// A 32-bit state gives twelve given balls with probability 1 / (28 x 27 x ... x 17): among 2^32
// states one matches by chance in 3e-7 of the runs. A clock-seeded source is found at once.
TEST_F(ProgramPicks, NoStateOfTheClockSeededGeneratorGivesTheProgramsDraw) {
    const LandingOrder draw = drawOnTheProgramsPlatform();
    const std::vector<std::int32_t> twelve(draw.begin(), draw.begin() + ballsPerDraw);
    const testing::OldSeedMatches matches =
        testing::searchOldGeneratorSeeds(testing::picksOfBalls(twelve), searchThreads, 10);
    EXPECT_EQ(matches.count, 0U) << "state " << (matches.seeds.empty() ? 0 : matches.seeds[0]);
}

}  // namespace
}  // namespace pelora

// Particle sparks: a burst per play that flies out and fades, drawn from the cosmetic random
// stream so that the rules' draws stay as they are.
#include "platform/sdl/sparks.h"

#include <gtest/gtest.h>

#include "platform/node.h"
#include "platform/random.h"

namespace ashgrove {
namespace {

struct Burst : ::testing::Test {
    Burst() {
        effect.localPosition = {10, 20, 0};
        effect.AddParticles().duration = 1.0f;
        Random::SeedAll(3);
    }
    std::vector<Spark> Draw() {
        std::vector<Spark> sparks;
        for (const DrawItem& item : BuildDrawList(effect)) field.Sparks(item, sparks);
        field.EndFrame();
        return sparks;
    }
    Node effect{"Effect"};
    SparkField field;
};

TEST_F(Burst, SparksComeFromTheCosmeticStreamOnly) {
    const std::uint64_t rules = Random::Rules().Draws();
    const std::uint64_t cosmetic = Random::Cosmetic().Draws();
    effect.particles()->Play();
    EXPECT_EQ(Draw().size(), static_cast<std::size_t>(SparkField::kSparksPerBurst));
    EXPECT_EQ(Random::Rules().Draws(), rules);
    EXPECT_GT(Random::Cosmetic().Draws(), cosmetic);
}

TEST_F(Burst, SparksFlyOutAndFadeThenANewPlayRollsANewBurst) {
    Particles& p = *effect.particles();
    p.Play();
    const std::vector<Spark> start = Draw();
    for (const Spark& s : start) {
        EXPECT_FLOAT_EQ(s.position.x, 10.0f);  // all at the node when the effect starts
        EXPECT_FLOAT_EQ(s.position.y, 20.0f);
    }
    const std::uint64_t drawsAfterRoll = Random::Cosmetic().Draws();
    p.Advance(0.5f);
    const std::vector<Spark> later = Draw();
    EXPECT_EQ(Random::Cosmetic().Draws(), drawsAfterRoll);  // the same burst keeps flying
    float spread = 0.0f;
    for (std::size_t i = 0; i < later.size(); ++i) {
        spread += std::abs(later[i].position.x - 10.0f) + std::abs(later[i].position.y - 20.0f);
        EXPECT_LT(later[i].color.a, start[i].color.a);
    }
    EXPECT_GT(spread, 100.0f);
    p.Play();
    Draw();
    EXPECT_GT(Random::Cosmetic().Draws(), drawsAfterRoll);
}

TEST_F(Burst, EffectsThatStopDrawingAreForgotten) {
    effect.particles()->Play();
    Draw();
    EXPECT_EQ(field.BurstCount(), 1u);
    effect.particles()->Stop();
    Draw();
    EXPECT_EQ(field.BurstCount(), 0u);
}

}  // namespace
}  // namespace ashgrove

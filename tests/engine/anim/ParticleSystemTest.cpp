/*
 * Checks particle emission, lifetime, trigger volumes, colour choice and reaction to deactivation
 * by stepping an engine in fixed 0.02 s frames. The fixture configures an emitter that is silent
 * until a test adds bursts or a rate and plays it. Because speed, lifetime and frame length are
 * fixed, the expected counts and positions follow from simple arithmetic.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::anim;

namespace {

class Particles : public ::testing::Test {
protected:
    Particles() {
        GameObject& go = GameObject::Create("Emitter");
        // The object stays inactive while the component is configured, so play-on-awake is already
        // off when the object is activated.
        go.SetActive(false);
        system = &go.AddComponent<ParticleSystem>();
        system->setPlayOnAwake(false);
        system->setRateOverTime(0.0f);
        system->setShapeAngle(0.0f);
        system->setStartSpeed(10.0f);  // along +z
        system->setStartLifetime(1.0f);
        system->setLoop(false);
        system->setDuration(1.0f);
        go.SetActive(true);
    }
    void Frames(int n) {
        // Fifty frames make one second, and at speed 10 a particle moves 0.2 per frame.
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }
    Engine engine;
    ParticleSystem* system = nullptr;
};

}  // namespace

TEST_F(Particles, BurstsAndRateEmitAndParticlesDieAtTheirLifetime) {
    system->SetBursts({{0.0f, 10}, {0.5f, 5}});
    system->setRateOverTime(50.0f);
    EXPECT_FALSE(system->isPlaying());
    system->Play();
    Frames(1);
    EXPECT_EQ(system->particleCount(), 11);  // the first burst and one from the rate
    // A particle already moves in the frame that emits it: 10 × 0.02 = 0.2.
    EXPECT_NEAR(system->particles()[0].position.z, 0.2f, 1e-5f);
    Frames(25);  // past 0.5 s: the second burst
    // A rate of 50 per second gives one particle per frame, so 26 frames add 26 to the two bursts.
    EXPECT_EQ(system->particleCount(), 10 + 5 + 26);
    Frames(24);  // the 1 s cycle is over: emission stops
    EXPECT_FALSE(system->isEmitting());
    // Emission has ended after 50 frames, but the system counts as playing while particles from
    // the finished cycle are alive.
    EXPECT_TRUE(system->isPlaying());
    Frames(55);  // every particle outlived its second
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->isStopped());
}

TEST_F(Particles, StopKeepsLiveParticlesAndClearRemovesThem) {
    system->setLoop(true);
    system->setRateOverTime(50.0f);
    system->Play();
    Frames(10);
    system->Stop();
    Frames(5);
    // After an explicit Stop the system no longer counts as playing, even with live particles. The
    // ten come from ten frames at one each, and none has reached its 1 s lifetime yet.
    EXPECT_FALSE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 10);
    system->Clear();
    EXPECT_EQ(system->particleCount(), 0);
    system->Play();
    Frames(2);
    system->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(system->isStopped());
}

TEST_F(Particles, TriggerVolumeReportsEachFrameWithEnteringParticles) {
    // Particles are at z = 4.8 after 24 frames and 5.0 after 25, so a near face at 4.9 keeps
    // rounding from deciding the frame of entry.
    system->AddTriggerVolume(Bounds::FromMinMax({-1, -1, 4.9f}, {1, 1, 6}));
    std::vector<int> reports;
    auto sub = system->OnParticleTriggerAsObservable().Subscribe([&reports](const int& n) { reports.push_back(n); });
    system->SetBursts({{0.0f, 4}, {0.1f, 3}});
    system->Play();
    Frames(24);  // the first burst reaches z = 5 after 0.5 s (frame 25)
    EXPECT_TRUE(reports.empty());
    Frames(1);
    EXPECT_EQ(reports, std::vector<int>{4});
    Frames(5);  // inside the volume: no new report until the second burst enters
    // The second burst starts 0.1 s, or five frames, after the first, so it enters at frame 30.
    EXPECT_EQ(reports, (std::vector<int>{4, 3}));
    Frames(20);  // they leave through the far side without reporting again
    EXPECT_EQ(reports.size(), 2u);

    // Killing on entry removes the particles that report.
    reports.clear();
    system->setKillOnTriggerEnter(true);
    system->SetBursts({{0.0f, 2}});
    // Clearing and replaying starts the burst timing afresh, so entry again falls on frame 25.
    system->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    system->Play();
    Frames(25);
    EXPECT_EQ(reports, std::vector<int>{2});
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(Particles, StartColoursArePickedFromTheGivenSetAndRunsRepeat) {
    const Color red = Color::Red(), blue = Color::Blue();
    auto run = [&] {
        system->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
        // Reseeding before every run makes both runs draw the same colour sequence.
        system->setRandomSeed(42);
        system->setStartColors({red, blue});
        system->SetBursts({{0.0f, 40}});
        system->Play();
        Frames(1);
        std::vector<Color> colors;
        for (const auto& p : system->particles()) colors.push_back(p.color);
        return colors;
    };
    const auto first = run();
    int reds = 0;
    for (const Color& c : first) {
        EXPECT_TRUE(c == red || c == blue);
        reds += c == red ? 1 : 0;
    }
    // Both colours must occur among the 40 particles, so a picker stuck on one of them fails.
    EXPECT_GT(reds, 0);
    EXPECT_LT(reds, 40);
    EXPECT_EQ(run(), first);
}

TEST_F(Particles, DeactivatingTheObjectStopsAndClears) {
    system->setLoop(true);
    system->setRateOverTime(50.0f);
    system->Play();
    Frames(3);
    system->gameObject().SetActive(false);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
    Frames(3);
    // Set while the object is inactive, so the activation below starts the system without a call
    // to Play.
    system->setPlayOnAwake(true);
    system->gameObject().SetActive(true);
    EXPECT_TRUE(system->isPlaying());
}

/*
 * Checks which level the installer binds for a scene, given the progress, the configured level
 * set, an override level and a level handed over from before, and whether it also binds the flag
 * for keys. The fixture keeps config and progress in a project container, and each Install call
 * builds a new scene container beneath it. Sets are added first and progress is set next, since
 * the installer reads both when it runs. Start positions then show which level was chosen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/levels/EnableKeyVO.h"
#include "game/levels/LevelInstaller.h"
#include "game/levels/LevelVO.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/services/RemoteConfigDebug.h"

namespace clackway {
namespace {

// Level sets whose levels are told apart by the x of their start point: set s, level i starts at x = 100 s + i.
class LevelInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's own objects are bound, not copies made per install, so changing the config
        // or progress affects the next Install.
        project.Bind<IRemoteConfig>().FromInstance(remoteConfig);
        project.Bind<LevelProgressSaveData>().FromInstance(progress);
    }

    const LevelMastersAsset& AddSet(int levelCount) {
        const int set = static_cast<int>(sets.size());
        std::vector<const LevelMasterAsset*> levels;
        // set is the number of sets so far, read before this one is stored: the first set starts
        // at x = 0, 1, 2 and the second at 100, 101, 102.
        for (int i = 0; i < levelCount; ++i) levels.push_back(&MakeLevel(100.0f * set + i));
        sets.push_back(std::make_unique<LevelMastersAsset>(std::move(levels)));
        return *sets.back();
    }

    const LevelMasterAsset& MakeLevel(float x) {
        const std::vector<glm::vec3> points{{x, 0, 0}, {x, 0, 5}};
        // Each asset is held by pointer, so the addresses kept by the sets stay valid as this list
        // grows. Its indices run across sets: after sets of 2 and 5 levels, assets[3] is the
        // second level of set 1.
        assets.push_back(std::make_unique<LevelMasterAsset>(LevelMasterVO(points, "stages/Stage01", 1.5f)));
        return *assets.back();
    }

    LevelMastersAssetList List() const {
        LevelMastersAssetList list;
        for (const auto& set : sets) list.push_back(set.get());
        return list;
    }

    void SetProgress(int count) {
        progress.Reset();
        // Clearing index count - 1 is expected to bring the count to count. Zero needs the reset
        // alone, as there is no index -1 to clear.
        if (count > 0) progress.Update(count - 1);
        ASSERT_EQ(progress.Count(), static_cast<std::size_t>(count));
    }

    // Runs the installer in a fresh scene container, optionally pre-bound with a handed-over level.
    engine::di::Container& Install(const LevelMasterAsset* overrideLevel = nullptr,
                                   const LevelVO* handedOver = nullptr) {
        // Replaces the previous scene, so references taken from an earlier Install are dead after
        // this line.
        scene = std::make_unique<engine::di::Container>(&project);
        if (handedOver != nullptr) scene->Bind<LevelVO>().FromInstance(std::make_unique<LevelVO>(*handedOver));
        // The installer is local and gone when the container is used, so its bindings must not
        // depend on it.
        LevelInstaller installer(List(), overrideLevel);
        installer.InstallBindings(*scene);
        return *scene;
    }

    RemoteConfigDebug remoteConfig;
    LevelProgressSaveData progress;
    engine::di::Container project;
    std::vector<std::unique_ptr<LevelMasterAsset>> assets;
    std::vector<std::unique_ptr<LevelMastersAsset>> sets;
    std::unique_ptr<engine::di::Container> scene;
};

TEST_F(LevelInstallerTest, PicksTheLevelOfTheProgressIndexFromTheConfiguredSet) {
    AddSet(3);
    AddSet(5);
    struct Case {
        int progress;
        float startX;
    };
    // Set 1 (the default levelMastersIndex): authored order, then the seed-1 cycle 1, 3, 4, 2.
    for (const Case c : {Case{0, 100}, Case{4, 104}, Case{5, 101}, Case{6, 103}, Case{8, 102}}) {
        SetProgress(c.progress);
        auto& container = Install();
        const auto& level = container.Resolve<LevelVO>();
        EXPECT_EQ(level.index(), c.progress);
        EXPECT_EQ(level.number(), c.progress + 1);
        EXPECT_EQ(level.startPoint().x, c.startX) << "progress " << c.progress;
    }

    remoteConfig.setLevelMastersIndex(0);
    SetProgress(1);
    EXPECT_EQ(Install().Resolve<LevelVO>().startPoint().x, 1.0f);

    auto& container = Install();
    EXPECT_EQ(container.Resolve<LevelMastersAssetList>(), List());
    // Equal addresses show that one shared list is bound, not a new one per resolve.
    EXPECT_EQ(&container.Resolve<LevelMastersAssetList>(), &container.Resolve<LevelMastersAssetList>());
}

TEST_F(LevelInstallerTest, KeyFlagFollowsTheWrappedProgressIndex) {
    AddSet(2);
    AddSet(10);
    // Default key levels list 2, 3, 5, 6, 8, 9, ...: index 11 wraps to position 2 whatever the cycle chose.
    struct Case {
        int progress;
        bool keys;
    };
    // Set 1 has ten levels, so the position is progress % 10 + 1. Progress 10 gives 1 (no keys),
    // 11 gives 2 and 12 gives 3 (keys), and 13 gives 4 (no keys).
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}, Case{9, false}, Case{10, false},
                         Case{11, true}, Case{12, true}, Case{13, false}}) {
        SetProgress(c.progress);
        auto& container = Install();
        EXPECT_EQ(container.TryResolve<EnableKeyVO>() != nullptr, c.keys) << "progress " << c.progress;
    }
}

TEST_F(LevelInstallerTest, HandedOverLevelIsKeptEvenWhenProgressMovedOn) {
    AddSet(2);
    AddSet(5);
    SetProgress(2);
    const LevelVO retried(assets[3]->master(), 1);  // the second level of set 1, index 1
    // A fresh choice at this progress would be x = 104, so the 101 below can come only from the
    // handed-over level.
    SetProgress(4);
    auto& container = Install(nullptr, &retried);
    const auto& level = container.Resolve<LevelVO>();
    EXPECT_EQ(level.index(), 1);
    EXPECT_EQ(level.startPoint().x, 101.0f);
    EXPECT_NE(container.TryResolve<EnableKeyVO>(), nullptr);  // position 2 carries keys
}

TEST_F(LevelInstallerTest, LevelBoundInAParentContainerIsNoRetry) {
    AddSet(2);
    AddSet(5);
    SetProgress(3);
    // A level visible from above (the project's, or an enclosing scene's) must not stand in for this scene's choice.
    project.Bind<LevelVO>().FromInstance(std::make_unique<LevelVO>(assets[2]->master(), 0));
    auto& container = Install();
    // This looks in the scene's container alone, whereas Resolve would also be satisfied by the
    // parent's level.
    EXPECT_TRUE(container.HasLocalBinding<LevelVO>());
    const auto& level = container.Resolve<LevelVO>();
    EXPECT_EQ(level.index(), 3);
    EXPECT_EQ(level.startPoint().x, 103.0f);
    EXPECT_EQ(project.Resolve<LevelVO>().index(), 0);
}

TEST_F(LevelInstallerTest, OverrideLevelPlaysAsIndexZeroWithKeysOnlyIfOneIsListed) {
    AddSet(3);
    AddSet(3);
    // This level belongs to no set, and neither progress 7 nor the handed-over index 5 may
    // influence the result.
    const LevelMasterAsset& overrideLevel = MakeLevel(42.0f);
    SetProgress(7);
    const LevelVO handedOver(assets[1]->master(), 5);

    // The cast gives both list entries the same type, without which the list's type could not be
    // deduced.
    for (const LevelVO* given : {static_cast<const LevelVO*>(nullptr), &handedOver}) {
        remoteConfig.setKeyLevels({2, 3});
        auto& container = Install(&overrideLevel, given);
        EXPECT_EQ(container.Resolve<LevelVO>().index(), 0);
        EXPECT_EQ(container.Resolve<LevelVO>().startPoint().x, 42.0f);
        EXPECT_EQ(container.TryResolve<EnableKeyVO>(), nullptr);

        // Index 0 is position 1, so a key list of {1} turns keys on where {2, 3} did not.
        remoteConfig.setKeyLevels({1});
        EXPECT_NE(Install(&overrideLevel, given).TryResolve<EnableKeyVO>(), nullptr);
    }
}

TEST_F(LevelInstallerTest, InvalidLevelSetIndexIsLoggedAndClamped) {
    AddSet(2);
    AddSet(3);
    SetProgress(1);
    engine::LogCapture log;
    // With two sets, 5 falls back to set 1 and gives x = 101, while -1 falls back to set 0 and
    // gives x = 1.
    remoteConfig.setLevelMastersIndex(5);
    EXPECT_EQ(Install().Resolve<LevelVO>().startPoint().x, 101.0f);
    remoteConfig.setLevelMastersIndex(-1);
    EXPECT_EQ(Install().Resolve<LevelVO>().startPoint().x, 1.0f);
    // One line per install, in order; fatal because the checks below index the lines.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("levelMastersIndex 5"), std::string::npos);
    EXPECT_NE(log.lines()[1].text.find("levelMastersIndex -1"), std::string::npos);
}

}  // namespace
}  // namespace clackway

/*
 * Runs NewSkinInstaller on a container filled with small in-memory data and inspects what it
 * bound. The skinPoint switch picks the path: off, the level number decides whether a NewSkinVO is
 * granted; on, a SkinPointVO gauge is bound and its target is kept in SkinPointSaveData. Both
 * paths look for the next unowned skin in the reward list, and an override model bypasses both.
 * The fixture's save objects carry over between installs in one test, so the order of Own and
 * Install calls matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "SaveFolderFixture.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "game/levels/LevelVO.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/NewSkinInstaller.h"
#include "game/progression/RequiredSkinPointMasterAsset.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinPointSaveData.h"
#include "game/progression/SkinPointVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/new_skin/NewSkinVO.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {
namespace {

// Only the skinPoint switch varies between tests; the other answers are fixed values that complete
// the interface.
class FakeRemoteConfig : public IRemoteConfig {
public:
    explicit FakeRemoteConfig(bool skinPoint) : _skinPoint(skinPoint) {}
    bool bumper() const override { return true; }
    bool crash() const override { return true; }
    std::string playerSettings() const override { return {}; }
    bool line() const override { return false; }
    bool coin() const override { return true; }
    std::int32_t levelMastersIndex() const override { return 1; }
    bool skinPoint() const override { return _skinPoint; }
    std::vector<std::int32_t> keyLevels() const override { return {}; }
    bool doubleKeyReward() const override { return true; }
    InterstitialAdTiming interstitialAdTiming() const override { return InterstitialAdTiming::AfterLoadLevel; }
    bool interstitialAdWhenRetry() const override { return false; }

private:
    bool _skinPoint;
};

// The order A to D is what the tests measure: the next skin, the wrap-around and the required
// points all go by position in this list. Coin1 and Key1 exist in the catalogue but are not
// rewards.
SkinMastersVO FourRewards() {
    std::vector<SkinMasterVO> rewards;
    for (const char* code : {"A", "B", "C", "D"}) rewards.emplace_back(code, std::string("Skins/") + code);
    return SkinMastersVO({SkinMasterVO("Coin1", "Skins/Coin1")}, std::move(rewards),
                         {SkinMasterVO("Key1", "Skins/Key1")});
}

class NewSkinInstallerTest : public testing::SaveFolderFixture {
protected:
    // Adds to what is already owned, so several calls in one test build up: Own B, then Own C and
    // D, leaves only A free.
    void Own(std::initializer_list<const char*> codes) {
        for (const char* code : codes) _skins.AddSkinCode(code);
    }

    std::string Pick(std::string_view code) const {
        const SkinMasterVO* next = NewSkinInstaller::PickNextSkinMaster(_masters, _skins, code);
        return next ? next->code() : "<none>";
    }

    // Runs the installer in a fresh game-scene container and hands it back for inspection.
    std::unique_ptr<engine::di::Container> Install(bool skinPoint, std::optional<std::int32_t> levelNumber = {}) {
        // Held by the fixture because the container is given a reference to it. Another Install
        // replaces it, so a container from an earlier call should not be asked for the config
        // afterwards.
        _remoteConfig = std::make_unique<FakeRemoteConfig>(skinPoint);
        auto container = std::make_unique<engine::di::Container>();
        container->BindInstance<SkinMastersVO>(_masters);
        container->BindInstance<SkinSaveData>(_skins);
        container->BindInstance<SkinPointSaveData>(_gauge);
        container->BindInstance<RequiredSkinPointMasterAsset>(_required);
        container->BindInstance<IRemoteConfig>(*_remoteConfig);
        // With no level number, no LevelVO is bound at all, which lets a test run the installer
        // outside a level.
        if (levelNumber) {
            const glm::vec3 path[] = {{0, 0, 0}, {0, 0, 10}};
            // LevelVO takes a zero-based index, so level number 3 is passed as 2.
            container->Bind<LevelVO>().FromInstance(
                std::make_unique<LevelVO>(LevelMasterVO(path, "Stages/Stage01", 4.0f), *levelNumber - 1));
        }
        NewSkinInstaller installer;
        installer.InstallBindings(*container);
        return container;
    }

    // Runs the level step with the gauge switched off and checks on the way that no gauge was
    // bound. The code is returned as a string of its own, since the container that owns the
    // NewSkinVO ends with this call.
    std::string GrantedAt(std::int32_t levelNumber) {
        auto container = Install(false, levelNumber);
        const NewSkinVO* granted = container->TryResolve<NewSkinVO>();
        EXPECT_EQ(container->TryResolve<SkinPointVO>(), nullptr);
        return granted ? granted->master().code() : "<none>";
    }

    SkinMastersVO _masters = FourRewards();
    // These are separate objects, not the shared instances, but saving them writes to the same
    // store. That is why a test can change _gauge here and read the result back through
    // SkinPointSaveData::Instance().
    SkinSaveData _skins;
    SkinPointSaveData _gauge;
    // Paired with the rewards by position: A needs 3 points, B 5, C 8 and D 10.
    RequiredSkinPointMasterAsset _required{{3, 5, 8, 10}};
    std::unique_ptr<FakeRemoteConfig> _remoteConfig;
};

TEST_F(NewSkinInstallerTest, PickNextSkinMasterFollowsTheRewardListWithWrapAround) {
    // The search begins after the given code: from A it passes the owned B and reaches C, and from
    // D it wraps to A.
    Own({"B"});
    EXPECT_EQ(Pick("A"), "C");
    EXPECT_EQ(Pick("D"), "A");
    EXPECT_EQ(Pick("B"), "C");
    // Now only A is free. The search from A passes B, C and D and comes back to A itself, so the
    // starting skin counts as the last candidate.
    Own({"C", "D"});
    EXPECT_EQ(Pick("A"), "A");
    Own({"A"});
    EXPECT_EQ(Pick("A"), "<none>");
}

TEST_F(NewSkinInstallerTest, PickNextSkinMasterOfANonRewardCodeStartsAtTheFirstReward) {
    Own({"A"});
    // Neither code is in the reward list, so the search starts with the first reward, A, as a
    // candidate; A is owned, which makes it B.
    EXPECT_EQ(Pick("Coin1"), "B");
    EXPECT_EQ(Pick("Gone"), "B");
}

TEST_F(NewSkinInstallerTest, LevelStepGrantsEveryFifthLevelFromThree) {
    // A grant falls on level 3 and every fifth level after it, and the reward follows from (level
    // - 3) / 5, wrapped at four. Level 18 gives 3, which is D; level 23 gives 4, which wraps to A.
    // Level 9 is 6 past the start and so grants nothing.
    const std::pair<std::int32_t, const char*> table[] = {
        {1, "<none>"}, {2, "<none>"}, {3, "A"},  {4, "<none>"}, {5, "<none>"}, {6, "<none>"}, {7, "<none>"},
        {8, "B"},      {13, "C"},     {18, "D"}, {23, "A"},     {28, "B"},     {9, "<none>"}};
    for (const auto& [level, code] : table) EXPECT_EQ(GrantedAt(level), code) << "level " << level;
}

TEST_F(NewSkinInstallerTest, LevelStepSkipsOwnedSkinsForward) {
    // Level 8 would grant B; as B is owned, the next free skin C takes its place. Likewise level
    // 18 starts at D and wraps to A.
    Own({"B"});
    EXPECT_EQ(GrantedAt(8), "C");
    Own({"D"});
    EXPECT_EQ(GrantedAt(18), "A");
    Own({"A", "C"});
    EXPECT_EQ(GrantedAt(3), "<none>");
    // The level step leaves the gauge's save entry untouched, even when there is nothing left to
    // grant.
    EXPECT_FALSE(EntryExists(SkinPointSaveData::KEY));
}

TEST_F(NewSkinInstallerTest, LevelStepWithoutALevelBindsNothing) {
    auto container = Install(false);
    EXPECT_EQ(container->TryResolve<NewSkinVO>(), nullptr);
}

TEST_F(NewSkinInstallerTest, SkinPointFirstStartTargetsTheFirstRewardSkin) {
    // Level 3 would grant A in the level step. With the gauge switched on that grant must not
    // appear, though a level is bound.
    auto container = Install(true, 3);
    const SkinPointVO* gauge = container->TryResolve<SkinPointVO>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(container->TryResolve<NewSkinVO>(), nullptr);
    EXPECT_EQ(gauge->skinMaster().code(), "A");
    EXPECT_EQ(gauge->required(), 3);
    EXPECT_EQ(gauge->current(), 0);
    EXPECT_EQ(gauge->thumbnailPath(), "SkinThumbnails/A");
    EXPECT_EQ(gauge->nextSkinCode(), std::optional<std::string>("B"));
    // Choosing a target is also recorded in the save data and written to the store, so the next
    // start finds the same skin.
    EXPECT_EQ(_gauge.currentSkinCode(), std::optional<std::string>("A"));
    EXPECT_NE(ReadEntry(SkinPointSaveData::KEY).find("\"A\""), std::string::npos);
}

TEST_F(NewSkinInstallerTest, SkinPointKeepsAnUnownedTargetAndItsPoints) {
    // Nothing in this setup calls Save, so the missing entry at the end proves that the installer
    // writes nothing when it keeps the target.
    _gauge.setCurrentSkinCode("C");
    _gauge.AddPoint(4);
    _gauge.IncrementPreviewCount();
    _gauge.IncrementPreviewCount();
    auto container = Install(true);
    const SkinPointVO& gauge = container->Resolve<SkinPointVO>();
    EXPECT_EQ(gauge.skinMaster().code(), "C");
    EXPECT_EQ(gauge.current(), 4);
    EXPECT_EQ(gauge.required(), 8);
    EXPECT_EQ(gauge.nextSkinCode(), std::optional<std::string>("D"));
    EXPECT_FALSE(EntryExists(SkinPointSaveData::KEY));
}

TEST_F(NewSkinInstallerTest, SkinPointTargetObtainedMeanwhileMovesOnAndDropsPoints) {
    // B was obtained by other means and C is owned too, so the target moves to D. The 4 points
    // were earned towards B and do not carry over. After D the list wraps, which makes A the
    // following skin.
    _gauge.setCurrentSkinCode("B");
    _gauge.AddPoint(4);
    Own({"B", "C"});
    auto container = Install(true);
    const SkinPointVO& gauge = container->Resolve<SkinPointVO>();
    EXPECT_EQ(gauge.skinMaster().code(), "D");
    EXPECT_EQ(gauge.current(), 0);
    EXPECT_EQ(gauge.nextSkinCode(), std::optional<std::string>("A"));
    EXPECT_EQ(_gauge.point(), 0);
    // Drops the cached instances so that the next read comes from the store, not from memory.
    SaveDataInstances::ResetAllForTests();
    EXPECT_EQ(SkinPointSaveData::Instance().currentSkinCode(), std::optional<std::string>("D"));
}

TEST_F(NewSkinInstallerTest, SkinPointTargetGoneFromTheCatalogueMovesOn) {
    // A code that is in no list is treated as a target that must move on: the points are dropped,
    // the first free reward is chosen and the warning names the lost code.
    _gauge.setCurrentSkinCode("Retired");
    _gauge.AddPoint(2);
    engine::LogCapture log;
    auto container = Install(true);
    EXPECT_EQ(container->Resolve<SkinPointVO>().skinMaster().code(), "A");
    EXPECT_EQ(_gauge.point(), 0);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "Retired"));
}

TEST_F(NewSkinInstallerTest, SkinPointLastUnownedTargetFollowsItself) {
    // Only C is free, so the search for its successor goes once round the list and ends at C
    // again.
    Own({"A", "B", "D"});
    auto container = Install(true);
    const SkinPointVO& gauge = container->Resolve<SkinPointVO>();
    EXPECT_EQ(gauge.skinMaster().code(), "C");
    EXPECT_EQ(gauge.nextSkinCode(), std::optional<std::string>("C"));
}

TEST_F(NewSkinInstallerTest, AllRewardSkinsOwnedClearsTheGaugeAndBindsNothing) {
    Own({"A", "B", "C", "D"});
    // Leaves progress on a skin that is already owned, so the checks below can tell a cleared
    // gauge from one that was never used.
    _gauge.setCurrentSkinCode("D");
    _gauge.AddPoint(7);
    _gauge.IncrementPreviewCount();
    auto container = Install(true, 8);
    EXPECT_EQ(container->TryResolve<SkinPointVO>(), nullptr);
    EXPECT_EQ(container->TryResolve<NewSkinVO>(), nullptr);
    EXPECT_FALSE(_gauge.currentSkinCode().has_value());
    EXPECT_EQ(_gauge.point(), 0);
    EXPECT_EQ(_gauge.previewCount(), 0);
    // The cleared state is stored as well. Reset alone writes nothing, so the installer has to
    // save after it; otherwise the old target and points would return on the next start.
    EXPECT_TRUE(EntryExists(SkinPointSaveData::KEY));
    EXPECT_EQ(GrantedAt(8), "<none>");
}

}  // namespace
}  // namespace clackway

namespace clackway {
namespace {

TEST_F(NewSkinInstallerTest, AnOverrideModelBindsOnlyThatSkinAndItsModel) {
    engine::Engine engine;
    // The container is filled by hand because Install builds its installer without a model. The
    // gauge is switched on, so its absence below is due to the override alone.
    _remoteConfig = std::make_unique<FakeRemoteConfig>(true);
    engine::di::Container container;
    container.BindInstance<SkinMastersVO>(_masters);
    container.BindInstance<SkinSaveData>(_skins);
    container.BindInstance<SkinPointSaveData>(_gauge);
    container.BindInstance<RequiredSkinPointMasterAsset>(_required);
    container.BindInstance<IRemoteConfig>(*_remoteConfig);
    NewSkinInstaller installer(DominoSkinModels::MakeModel("Tester", glm::vec3(1.0f), engine::Color::White()));
    installer.InstallBindings(container);

    const SkinMasterVO& master = container.Resolve<SkinMasterVO>();
    // The code is the model's name. No catalogue list contains "Tester", so the preview path and
    // particle colours stay empty.
    EXPECT_EQ(master.code(), "Tester");
    EXPECT_TRUE(master.previewResourcesPath().empty());
    EXPECT_TRUE(master.particleColors().empty());
    ASSERT_NE(container.TryResolve<DominoSkin>(), nullptr);
    EXPECT_EQ(container.TryResolve<SkinPointVO>(), nullptr);
    // The override run must not choose a gauge target either, or a trial model would change the
    // player's progress.
    EXPECT_FALSE(_gauge.currentSkinCode().has_value());
    // The placed pieces then cycle the override model.
    DominoSkin::Factory factory(container);
    factory.MoveNext();
    EXPECT_EQ(factory.current()->name, "Tester");
}

}  // namespace
}  // namespace clackway

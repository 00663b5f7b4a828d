/*
 * Places one key per kind of picker and checks that just the key-picking kind takes it, with the
 * tag, collider, animation state and recorded pick-ups all agreeing.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/levels/CoinPrefabs.h"
#include "game/levels/KeyObject.h"
#include "game/levels/Tag.h"
#include "tests/game/levels/CoinRig.h"

namespace clackway {
namespace {

using testing::CoinRig;

TEST(KeyObject, AKeyPickerPicksTheKeyOnceAndOthersNever) {
    CoinRig rig("KeyObject");
    const engine::Prefab keyTemplate = CoinPrefabs::Key(rig.settings);
    const struct {
        int picks;
        bool picked;
    } cases[] = {{CoinRig::NOTHING, false}, {CoinRig::COINS, false}, {CoinRig::KEYS, true}};
    // Keys stand 4 units apart and pickers 0.1 from their key, which keeps the leftover pickers of
    // one case away from the next key.
    float x = 0.0f;
    for (const auto& c : cases) {
        KeyObject& key = *rig.Place(keyTemplate, {x, 0, 2}).GetComponent<KeyObject>();
        EXPECT_TRUE(key.gameObject().CompareTag(Tag::Key.name()));
        // Two pickers of the kind at once still make one pick-up.
        rig.Picker({x - 0.1f, 0.5f, 2}, c.picks);
        rig.Picker({x + 0.1f, 0.5f, 2}, c.picks);
        rig.game.Step(8);
        EXPECT_EQ(key.picked(), c.picked) << "picks " << c.picks;
        // A picked key loses its collider; an ignored one keeps it and stays available.
        EXPECT_EQ(key.references().collider->enabled(), !c.picked) << "picks " << c.picks;
        if (c.picked) {
            EXPECT_EQ(key.references().animator->GetCurrentAnimatorStateInfo(0).nameHash, KeyObject::GET_STATE_HASH);
        }
        x += 4.0f;
    }
    // One entry for three keys and six pickers: the second key picker added nothing, and the coin
    // pickers recorded no coin.
    ASSERT_EQ(rig.keys.size(), 1u);
    EXPECT_TRUE(rig.coins.empty());
}

}  // namespace
}  // namespace clackway

/*
 * Follows pooled scaffold pieces from the factory through disposal and reuse, then reads which
 * layer pairs the physics world ignores. Both tests take their objects from a DominoRig, which
 * supplies the container, the pool and the physics world.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/levels/Layer.h"
#include "game/player/DominoScaffold.h"
#include "tests/game/player/DominoRig.h"

namespace clackway {
namespace {

using testing::DominoRig;

TEST(DominoScaffoldTest, PooledScaffoldsAreNamedAndDisposeResetsThem) {
    DominoRig rig(1);
    DominoScaffold::Factory& factory = rig.container.Resolve<DominoScaffold::Factory>();
    const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    DominoScaffold& a = factory.Create({1, 0, 2}, turned);
    DominoScaffold& b = factory.Create({3, 0, 2}, turned);
    EXPECT_EQ(a.gameObject().name(), "DominoScaffold001");
    EXPECT_EQ(b.gameObject().name(), "DominoScaffold002");
    EXPECT_EQ(a.transform().position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(a.pool(), rig.scaffoldPool);

    // Switched off before the disposal, so the checks after it prove that Dispose turns the
    // collider back on.
    a.setEnabled(false);
    EXPECT_FALSE(a.collider()->enabled());
    EXPECT_TRUE(a.isActiveAndEnabled());  // only the collider is switched
    a.Dispose();
    EXPECT_TRUE(a.enabled());
    EXPECT_TRUE(a.collider()->enabled());
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(a.transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(a.pool(), nullptr);
    a.Dispose();  // not spawned: nothing happens
    // Two were created and one returned; the second Dispose must not lower the count again.
    EXPECT_EQ(rig.scaffoldPool->numActive(), 1);
    // The freed piece is handed out again instead of a third being built, so the total stays at 2.
    EXPECT_EQ(&factory.Create({0, 0, 0}, turned), &a);
    EXPECT_EQ(rig.scaffoldPool->count(), 2);
}

TEST(DominoScaffoldTest, ScaffoldsHoldPiecesButNothingElse) {
    DominoRig rig;
    EXPECT_FALSE(rig.physics->GetIgnoreLayerCollision(Layer::DominoScaffold, Layer::Domino));
    EXPECT_TRUE(rig.physics->GetIgnoreLayerCollision(Layer::DominoScaffold, Layer::Player));
    EXPECT_TRUE(rig.physics->GetIgnoreLayerCollision(Layer::DominoScaffold, Layer::Default));
}

}  // namespace
}  // namespace clackway

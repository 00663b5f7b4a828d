/*
 * Checks how a group's pieces get their skins when the component is added and injected: active
 * pieces take consecutive models of the named skin, while inactive pieces and unknown codes are
 * left without one.
 */
#include <gtest/gtest.h>

#include "game/player/ApplySkinToExistDomino.h"
#include "tests/game/player/SkinFixture.h"

namespace clackway {
namespace {

using ApplySkinToExistDominoTest = testing::SkinFixture;

TEST_F(ApplySkinToExistDominoTest, ConsecutivePiecesOfAGroupShowConsecutiveModels) {
    engine::GameObject& group = engine::GameObject::Create("Group");
    std::vector<DominoSkinContainer*> pieces;
    for (const char* name : {"P1", "P2", "P3"}) pieces.push_back(&Piece(group.transform(), name));
    DominoSkinContainer& hidden = Piece(group.transform(), "Hidden");
    // Switched off before the component is injected, since that is when the skins are handed out.
    hidden.gameObject().SetActive(false);
    group.AddComponent<ApplySkinToExistDomino>("Duo").Inject(di);
    std::vector<std::string> shown;
    for (DominoSkinContainer* p : pieces) {
        ASSERT_NE(p->skin(), nullptr);
        shown.push_back(p->skin()->gameObject().name());
    }
    // Three pieces share two models, so the third wraps round to A1.
    EXPECT_EQ(shown, (std::vector<std::string>{"A1", "A2", "A1"}));
    EXPECT_EQ(hidden.skin(), nullptr);
}

TEST_F(ApplySkinToExistDominoTest, AnUnknownCodeLeavesThePiecesAlone) {
    engine::GameObject& group = engine::GameObject::Create("Group");
    DominoSkinContainer& piece = Piece(group.transform(), "P1");
    group.AddComponent<ApplySkinToExistDomino>("Nope").Inject(di);
    EXPECT_EQ(piece.skin(), nullptr);
}

}  // namespace
}  // namespace clackway

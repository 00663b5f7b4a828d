/*
 * Tests the floating start position with a hand-driven input, without engine or frames. A
 * gesture's start is set by begin and dragged along once the finger is further away than the
 * maximum distance, and the emitted vectors run from the start to the finger. Subjects deliver at
 * once, so each call has its full effect before the next line runs. Build must come before the
 * first begin, because a subject does not repeat earlier values to a late subscriber.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/Subject.h"
#include "game/player/ObservableFloatingStartPositionInput.h"

using namespace clackway;

namespace {

// Stands in for a real input: the tests push values straight into the three subjects, and can ask
// a subject whether anyone still listens.
struct FakeInput final : IObservableInput {
    engine::rx::Subject<glm::vec2> begin, end, update;
    engine::rx::Observable<glm::vec2> BeginAsObservable() const override { return begin.AsObservable(); }
    engine::rx::Observable<glm::vec2> EndAsObservable() const override { return end.AsObservable(); }
    engine::rx::Observable<glm::vec2> UpdateAsObservable() const override { return update.AsObservable(); }
};

using Vectors = std::vector<glm::vec2>;

class FloatingStart : public ::testing::Test {
protected:
    void Build(float maxDistance) {
        floating = std::make_unique<ObservableFloatingStartPositionInput>(source, maxDistance);
        sub = floating->UpdateAsObservable().Subscribe([this](const glm::vec2& v) { vectors.push_back(v); });
    }
    // The vectors one update position produced.
    Vectors Move(glm::vec2 p) {
        // Clearing first limits the result to this one update. The member keeps the same vectors
        // afterwards, so a test can look at them again.
        vectors.clear();
        source.update.OnNext(p);
        return vectors;
    }

    // The source is declared before the object built on it, so it is destroyed after both that
    // object and the subscription.
    FakeInput source;
    std::unique_ptr<ObservableFloatingStartPositionInput> floating;
    engine::rx::Subscription sub;
    Vectors vectors;
};

void ExpectVectors(const Vectors& actual, const Vectors& expected) {
    // A size mismatch leaves this helper before the loop can index past the end. The calling test
    // carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << i;
    }
}

}  // namespace

TEST_F(FloatingStart, FirstUpdateGivesOneVectorAndLaterOnesTwoWithTheStartDraggedBehind) {
    Build(10.0f);
    source.begin.OnNext({0, 0});
    ExpectVectors(Move({5, 0}), {{5, 0}});             // within reach: the start stays
    ExpectVectors(Move({20, 0}), {{20, 0}, {10, 0}});  // old start, then dragged to (10, 0)
    ExpectVectors(Move({15, 0}), {{5, 0}, {5, 0}});    // moving back does not move it
    // Dragged along the line from the old start to the finger, exactly the maximum behind it.
    ExpectVectors(Move({10, 30}), {{0, 30}, {0, 10}});
    // From (10, 20) the finger is (30, 40) away, a length of 50. Scaled down to 10 that is (6, 8),
    // so the start moves to (34, 52).
    ExpectVectors(Move({40, 60}), {{30, 40}, {6, 8}});
}

TEST_F(FloatingStart, ZeroMaximumKeepsTheStartOnTheFinger) {
    Build(0.0f);
    source.begin.OnNext({1, 1});
    // The single vector of a first update is already measured from the dragged start: (4, 5) is 5
    // away from (1, 1), yet the result is zero.
    ExpectVectors(Move({4, 5}), {{0, 0}});
    ExpectVectors(Move({7.3f, 9.1f}), {{3.3f, 4.1f}, {0, 0}});
    // Callers can compare with zero only if the start becomes the finger's position itself. A
    // start computed by scaling could leave a small remainder.
    EXPECT_EQ(vectors[1], glm::vec2(0, 0));  // exactly, not nearly
    ExpectVectors(Move({7.3f, 9.1f}), {{0, 0}, {0, 0}});
}

TEST_F(FloatingStart, EachGestureStartsAfreshAndATapGivesNoVector) {
    Build(10.0f);
    std::vector<glm::vec2> begins, ends;
    auto b = floating->BeginAsObservable().Subscribe([&](const glm::vec2& p) { begins.push_back(p); });
    auto e = floating->EndAsObservable().Subscribe([&](const glm::vec2& p) { ends.push_back(p); });

    source.begin.OnNext({0, 0});
    // Drags the start to (20, 0), so a start left over from this gesture would be noticed in the
    // later ones.
    Move({30, 0});
    source.end.OnNext({30, 0});
    EXPECT_TRUE(Move({31, 0}).empty());  // between gestures nothing combines

    vectors.clear();
    source.begin.OnNext({100, 100});
    source.end.OnNext({100, 100});
    EXPECT_TRUE(vectors.empty());

    source.begin.OnNext({200, 200});
    // The finger is 5 away from the new begin, within reach. Measured from the old start the
    // vector would have been (183, 204).
    ExpectVectors(Move({203, 204}), {{3, 4}});  // a first update again: one vector, from the new begin
    EXPECT_EQ(begins, (std::vector<glm::vec2>{{0, 0}, {100, 100}, {200, 200}}));
    EXPECT_EQ(ends, (std::vector<glm::vec2>{{30, 0}, {100, 100}}));
}

TEST_F(FloatingStart, DisposeEndsThePipeline) {
    Build(10.0f);
    source.begin.OnNext({0, 0});
    floating->Dispose();
    EXPECT_TRUE(Move({5, 0}).empty());
    // Silence alone could also come from a filter further down, so this checks that the source
    // itself has been let go.
    EXPECT_FALSE(source.update.hasObservers());
}

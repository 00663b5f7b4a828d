/*
 * Checks, as a table of cases, when one material counts as an instance of another: same shader,
 * and a name equal to the other's plus one " (Instance)" suffix.
 */
#include <gtest/gtest.h>

#include "engine/core/Material.h"
#include "game/common/MaterialExtensions.h"

namespace clackway {
namespace {

using engine::Material;

TEST(MaterialExtensionsTest, AnInstanceSharesTheShaderAndCarriesTheSuffixedName) {
    const Material stage("Stage", "Standard");
    const Material copy = stage.Instantiate();
    const Material otherShader("Stage (Instance)", "Unlit");
    const Material unsuffixed("Stage", "Standard");
    const Material otherName("Ground (Instance)", "Standard");
    // Built by hand, yet it counts as an instance of the copy, since its name is the copy's name
    // with one more suffix.
    const Material doubled("Stage (Instance) (Instance)", "Standard");
    struct Case {
        const char* name;
        const Material* self;
        const Material* other;
        bool expected;
    };
    const Case cases[] = {
        {"engine copy", &copy, &stage, true},
        {"the other way round", &stage, &copy, false},
        {"shader differs though the name matches", &otherShader, &stage, false},
        {"same name without suffix", &unsuffixed, &stage, false},
        {"other material's copy", &otherName, &stage, false},
        {"copy of the copy", &doubled, &copy, true},
        {"self missing", nullptr, &stage, false},
        {"other missing", &copy, nullptr, false},
    };
    // The case name is streamed into the failure message, because all cases share this one line.
    for (const Case& c : cases) EXPECT_EQ(MaterialExtensions::IsInstanceOf(c.self, c.other), c.expected) << c.name;
}

}  // namespace
}  // namespace clackway

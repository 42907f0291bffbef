/*
 * Checks lookup of resource files by a path without extension across an ordered list of root
 * folders, and the typed loaders on top of it. The roots are shared by the whole process, so each
 * test sets or resets them before its first lookup.
 */
#include <gtest/gtest.h>

#include "engine/base/files.hpp"
#include "engine/base/resources.hpp"
#include "temp_dir.hpp"

using namespace engine;

namespace {
struct Clip {
    std::string file;
};
// Gives each test two fresh folders. Scene4 exists in both, with different text, so a result shows
// which folder won.
struct ResourcesTest : ::testing::Test {
    TempDir first, second;
    void SetUp() override {
        first.put("Texts/Scene4.md", "# Scene four");
        first.put("Texts/LevelTitle1.txt", "Title one");
        second.put("Texts/Scene4.md", "shadowed");
        second.put("Texts/Scene5.md", "# Scene five");
        second.put("BuildInfo.txt", "build 7");
        second.put("Audio/Help/Level4.1_En.wav", "RIFF");
        Resources::setRoots({first.path, second.path});
    }
};
}  // namespace

TEST_F(ResourcesTest, FoundByPathWithoutExtensionFirstFolderWins) {
    EXPECT_EQ(Resources::LoadText("Texts/Scene4"), "# Scene four");
    EXPECT_EQ(Resources::LoadText("Texts/Scene5"), "# Scene five");
    EXPECT_EQ(Resources::LoadText("BuildInfo"), "build 7");
    EXPECT_FALSE(Resources::LoadText("Texts/Scene6").has_value());
    EXPECT_FALSE(Resources::LoadText("Texts/Scene").has_value());
    EXPECT_FALSE(Resources::LoadText("../x").has_value());
    // The name itself contains a dot, so only the last extension may be left out when matching.
    EXPECT_EQ(Resources::Find("Audio/Help/Level4.1_En"), second / "Audio/Help/Level4.1_En.wav");
    // Both folders are merged into one sorted list, and the name found in both appears once.
    EXPECT_EQ(Resources::List("Texts"),
              (std::vector<std::string>{"Texts/LevelTitle1", "Texts/Scene4", "Texts/Scene5"}));
    auto t = Resources::Load<TextAsset>("Texts/Scene5");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "Scene5");
}

TEST_F(ResourcesTest, TypedLoadersAndTheirSharedResult) {
    // Has to come before the registration below. The same path loads afterwards, so this early
    // miss must not be remembered.
    EXPECT_FALSE(Resources::Load<Clip>("Audio/Help/Level4.1_En"));  // no loader yet
    int loads = 0;
    Resources::RegisterLoader<Clip>({".wav", ".ogg"}, [&](const std::string& file) {
        ++loads;
        return std::make_shared<Clip>(Clip{file});
    });
    auto a = Resources::Load<Clip>("Audio/Help/Level4.1_En");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->file, second / "Audio/Help/Level4.1_En.wav");
    // Comparing the pointers shows that it is the same object, and the counter confirms that the
    // loader ran once.
    EXPECT_EQ(Resources::Load<Clip>("Audio/Help/Level4.1_En"), a);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(Resources::Load<Clip>("Texts/Scene4"));  // not a clip's extension
}

TEST(Resources, PathComesFromTheEnvironmentUnlessSet) {
    TempDir d;
    d.put("Texts/X.md", "from env");
    ::setenv("ZELM_RESOURCES", ("/nonexistent:" + d.path).c_str(), 1);
    // Drops the roots set earlier so that the variable takes effect. It must already be set, with
    // its folders separated by colons.
    Resources::resetRoots();
    // A folder that does not exist stays in the list, and lookup goes on to the next one.
    EXPECT_EQ(Resources::roots(), (std::vector<std::string>{"/nonexistent", d.path}));
    EXPECT_EQ(Resources::LoadText("Texts/X"), "from env");
}

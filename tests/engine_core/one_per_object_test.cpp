#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"

using namespace engine;

namespace {
struct Single : Component {
    static constexpr bool kOnePerObject = true;
};
struct Many : Component {};
}  // namespace

// A component class marked one per object: a second add on the same object is refused with a
// warning and gives none; other objects and unmarked classes are not affected.
TEST(OnePerObject, ASecondAddOnTheSameObjectIsRefused) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    LogCapture log;
    GameObject* a = GameObject::Create("A");
    Single* first = a->AddComponent<Single>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(a->AddComponent<Single>(), nullptr);
    EXPECT_TRUE(log.contains("[GameObject] 'A' already has a Single"));
    EXPECT_EQ(a->GetComponents<Single>().size(), 1u);
    EXPECT_NE(GameObject::Create("B")->AddComponent<Single>(), nullptr);
    EXPECT_NE(a->AddComponent<Many>(), nullptr);
    EXPECT_NE(a->AddComponent<Many>(), nullptr);
    // Once the first is gone, another may come.
    DestroyImmediate(first);
    EXPECT_NE(a->AddComponent<Single>(), nullptr);
}

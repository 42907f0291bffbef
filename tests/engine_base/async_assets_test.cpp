/*
 * Loads text and builds object templates by address through AsyncAssets, then checks the handles,
 * the parents and the release. The fixture points the resource roots at a temporary folder and
 * registers two templates before a test starts its scene. A component's routine then awaits a text
 * and a box and hangs a hat on the box, writing each outcome to a log that the test compares in
 * order. The failure test uses handles directly and steps the loop once to let them finish.
 * Results are read only after a step, since no request here completes within its own call.
 */
#include <gtest/gtest.h>

#include "engine/base/async_assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "temp_dir.hpp"

using namespace engine;

namespace {
// The box template sets the value to 7. Finding 7 and not the default 0 on an instance shows that
// the registered function built it.
struct Marker : Component {
    int value = 0;
};

// Loads a text asset and then a template with an accessory, as a scene gadget does.
struct Loader : Component {
    std::vector<std::string> log;
    // The handles are members, not locals of the routine, because the test reads their results and
    // releases them after Run has ended.
    AsyncOperationHandle<TextAsset> text;
    InstantiateHandle object, accessory;
    std::string address = "Texts/Hello";

    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        text = AsyncAssets::LoadAssetAsync<TextAsset>(address);
        // Records whether the load finished inside the call. The test expects "pending", so a
        // caller can rely on having time to attach a callback or await.
        log.push_back(text.IsDone() ? "done at once" : "pending");
        co_await text;
        log.push_back(text.Status() == AsyncOperationStatus::Succeeded ? "text " + text.Result()->text
                                                                       : "text failed: " + text.OperationError());
        object = AsyncAssets::InstantiateAsync("Gadgets/Box", transform());
        co_await object;
        // A failed instance has a null Result(), and the lines below go through that pointer.
        if (object.Status() != AsyncOperationStatus::Succeeded) co_return;
        log.push_back("object " + object.Result()->name());
        accessory = AsyncAssets::InstantiateAsync("Gadgets/Hat", object.Result()->transform());
        // The hat is not awaited: the routine ends here and the callback writes the last log entry
        // later. It captures this, so the component must still exist when the operation completes.
        accessory.Completed([this](const InstantiateHandle& h) {
            log.push_back(h.Status() == AsyncOperationStatus::Succeeded ? "accessory" : "no accessory");
        });
    }
};

struct AsyncAssetsTest : ::testing::Test {
    // Members are destroyed in reverse order, so the loop goes before the folder its resources are
    // read from.
    TempDir res;
    TestLoop loop;
    void SetUp() override {
        // The address is given without the extension: "Texts/Hello" finds Texts/Hello.md.
        res.put("Texts/Hello.md", "hi");
        Resources::setRoots({res.path});
        Prefabs::Register("Gadgets/Box", [](Transform* parent) {
            auto* go = GameObject::Create("Box", parent);
            go->AddComponent<Marker>()->value = 7;
            return go;
        });
        Prefabs::Register("Gadgets/Hat", [](Transform* parent) {
            auto* go = GameObject::Create("Hat", parent);
            // The offset is local. The test expects it unchanged under the box, so parenting must
            // not turn it into a world position.
            go->transform()->setLocalPosition(Vector3(0, 2, 0));
            return go;
        });
    }
};
}  // namespace

TEST_F(AsyncAssetsTest, RoutineWaitsForLoadsAndInstancesThenReleasesThem) {
    Loader* l = nullptr;
    loop.start({{"S", [&](Scene&) { l = GameObject::Create("L")->AddComponent<Loader>(); }}});
    // Text, box and hat are requested one after the other, each only once the one before is done,
    // so a single step would not be enough.
    loop.step(6);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->log, (std::vector<std::string>{"pending", "text hi", "object Box", "accessory"}));
    GameObject* box = l->object.Result();
    GameObject* hat = l->accessory.Result();
    ASSERT_TRUE(box && hat);
    EXPECT_EQ(box->transform()->parent(), l->transform());
    EXPECT_EQ(hat->transform()->parent(), box->transform());
    EXPECT_EQ(hat->transform()->localPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(box->GetComponent<Marker>()->value, 7);

    // The objects are watched through Ref because it turns false when its object is destroyed,
    // where the raw pointers would dangle.
    Ref<GameObject> boxRef(box), hatRef(hat);
    EXPECT_TRUE(AsyncAssets::ReleaseInstance(l->accessory));
    EXPECT_FALSE(l->accessory.IsValid());
    AsyncAssets::Release(l->text);
    EXPECT_FALSE(l->text.IsValid());
    EXPECT_EQ(l->text.Result(), nullptr);
    // The released hat is gone after this step, while its parent, the box, stays: releasing one
    // handle leaves the other instance alone.
    loop.step();
    EXPECT_FALSE(hatRef);
    EXPECT_TRUE(boxRef);
    EXPECT_FALSE(AsyncAssets::ReleaseInstance(l->accessory));  // already released
}

TEST_F(AsyncAssetsTest, MissingAddressesAndGoneParentsFail) {
    loop.start({{"S", [](Scene&) {}}});
    auto missing = AsyncAssets::LoadAssetAsync<TextAsset>("Texts/Nope");
    auto badTemplate = AsyncAssets::InstantiateAsync("Gadgets/Nope");
    auto parent = GameObject::Create("P");
    auto orphan = AsyncAssets::InstantiateAsync("Gadgets/Box", parent->transform());
    // The parent is alive when the box is requested and gone before the request completes. The
    // request must then fail and not build a box without a parent.
    DestroyImmediate(parent);
    // Even an address that leads nowhere reports its failure at a later step, just as a success
    // would.
    EXPECT_FALSE(missing.IsDone());
    loop.step();
    for (const auto* h : {&missing.operation()->error(), &badTemplate.operation()->error(), &orphan.operation()->error()})
        EXPECT_FALSE(h->empty());
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(badTemplate.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(orphan.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(orphan.Result(), nullptr);
    EXPECT_NE(missing.OperationError().find("Texts/Nope"), std::string::npos);

    // A template loaded as an asset can be built by hand.
    auto tpl = AsyncAssets::LoadAssetAsync<Prefab>(AssetReference("Gadgets/Box"));
    loop.step();
    ASSERT_EQ(tpl.Status(), AsyncOperationStatus::Succeeded);
    // build makes the object directly, with no handle and no wait. Null stands for no parent.
    EXPECT_EQ(tpl.Result()->build(nullptr)->name(), "Box");
}

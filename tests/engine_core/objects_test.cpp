/*
 * Checks the object tree with its lookups, poses and cloning, then two tools for lists that change
 * while they are being walked: events and the copying walk. The object tests start an empty scene
 * and build their tree by hand, without stepping a frame, so what they check takes effect within
 * the call itself. The event and walk tests need no loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/event.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/walk_copy.hpp"

using namespace engine;

namespace {
// Holds one handle meant to point inside the cloned tree, one meant to point outside it and a
// plain value, the three cases a clone has to treat.
struct Holder : Component {
    Ref<Transform> target;
    Ref<GameObject> outside;
    int value = 0;
};
// Not a Component itself, so finding a Thing through it shows that lookups also work by an
// interface the component implements.
struct IThing {
    virtual ~IThing() = default;
    virtual int thing() const = 0;
};
struct Thing : Component, IThing {
    int thing() const override { return 7; }
};
// Rotations leave small rounding errors, so positions are compared by distance and not for
// equality.
bool near(Vector3 a, Vector3 b) { return glm::length(a - b) < 1e-4f; }
}  // namespace

TEST(Objects, HierarchyPathsLookupsAndTypeNames) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* menu = GameObject::Create("MainGui");
    auto* tab = GameObject::Create("TabPanel", menu->transform());
    auto* contents = GameObject::Create("Contents", tab->transform());
    auto* intro = GameObject::Create("IntroTab", contents->transform());
    intro->AddComponent<Thing>();
    // From here on, lookups miss this object and its Thing unless they ask for inactive ones.
    intro->SetActive(false);
    // A transform's path starts at its children and leaves out its own name; GameObject::Find
    // below takes the path from the root's name on.
    EXPECT_EQ(menu->transform()->Find("TabPanel/Contents"), contents->transform());
    EXPECT_EQ(menu->transform()->Find("TabPanel/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("IntroTab"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("IntroTab"), intro);
    EXPECT_EQ(GameObject::Find("MainGui/TabPanel/Contents"), contents);
    EXPECT_EQ(menu->GetComponentInChildren<Thing>(), nullptr);
    ASSERT_NE(menu->GetComponentInChildren<Thing>(true), nullptr);
    EXPECT_EQ(menu->GetComponentInChildren<IThing>(true)->thing(), 7);
    EXPECT_EQ(FindObjectOfType<Thing>(), nullptr);
    EXPECT_NE(FindObjectOfType<Thing>(true), nullptr);
    EXPECT_EQ(intro->GetComponent<Thing>()->typeName(), "Thing");
    EXPECT_EQ(intro->GetComponentByTypeName("Thing"), intro->GetComponent<Thing>());
    EXPECT_EQ(intro->transform()->root(), menu->transform());
    auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);

    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    // Roots have an order too: MainGui, a, b becomes b, MainGui, a.
    b->transform()->SetAsFirstSibling();
    roots = SceneManager::GetActiveScene().GetRootGameObjects();
    EXPECT_EQ(roots[0], b);
    EXPECT_EQ(roots.back(), a);

    a->setTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    // An unknown tag is refused and the old one stays.
    a->setTag("NoSuchTag");
    EXPECT_EQ(a->tag(), "Player");
    int layer = LayerMask::Register("ChordNodes");
    EXPECT_GE(layer, 8);
    EXPECT_EQ(LayerMask::NameToLayer("ChordNodes"), layer);
    // Each layer is one bit. Default is layer 0 and gives 1; if the new layer were 8, the mask
    // would be 1 + 256 = 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "ChordNodes"}), 1 | (1 << layer));
}

TEST(Objects, ReparentKeepsWorldOrLocalPose) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* p = GameObject::Create("p");
    p->transform()->setPosition({10, 0, 0});
    p->transform()->setRotation(Euler(0, 90, 0));
    auto* c = GameObject::Create("c");
    c->transform()->setPosition({0, 0, 5});
    // With true the world position is kept and the local one is worked out anew; with false, as
    // for d below, the local one is kept and the object moves with its new parent.
    c->transform()->SetParent(p->transform(), true);
    EXPECT_TRUE(near(c->transform()->position(), {0, 0, 5}));
    auto* d = GameObject::Create("d");
    d->transform()->setLocalPosition({0, 0, 1});
    d->transform()->SetParent(p->transform(), false);
    EXPECT_TRUE(near(d->transform()->localPosition(), {0, 0, 1}));
    EXPECT_TRUE(near(d->transform()->position(), {11, 0, 0}));  // +z turned 90 degrees about y is +x
    EXPECT_TRUE(near(p->transform()->forward(), {1, 0, 0}));
    EXPECT_TRUE(near(p->transform()->InverseTransformPoint({11, 0, 0}), {0, 0, 1}));
    // From (10, 0, 0) to the target is (0, 0, -5), which gives a forward of (0, 0, -1).
    p->transform()->LookAt(Vector3(10, 0, -5));
    EXPECT_TRUE(near(p->transform()->forward(), {0, 0, -1}));
}

TEST(Objects, InstantiateCopiesTheTreeAndTurnsInnerHandlesToTheCopy) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* other = GameObject::Create("other");
    auto* tmpl = GameObject::Create("Template");
    auto* child = GameObject::Create("Child", tmpl->transform());
    child->transform()->setLocalPosition({1, 2, 3});
    auto* h = tmpl->AddComponent<Holder>();
    h->target = child->transform();
    h->outside = other;
    h->value = 42;
    auto* parent = GameObject::Create("Parent");
    parent->transform()->setPosition({100, 0, 0});
    GameObject* copy = Instantiate(tmpl, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Template(Clone)");
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 42);
    // A handle to something inside the template is turned to its counterpart in the copy; one to
    // an outside object keeps its target.
    EXPECT_EQ(hc->target.get(), copy->transform()->Find("Child"));
    EXPECT_NE(hc->target.get(), child->transform());
    EXPECT_EQ(hc->outside.get(), other);
    // The copy sits at the parent's origin, so the child's local (1, 2, 3) lands at 100 + 1 on x.
    EXPECT_TRUE(near(copy->transform()->Find("Child")->position(), {101, 2, 3}));
}

TEST(Events, AddRemoveByIdentityAndChangesDuringDispatch) {
    struct L {
        int n = 0;
        void on(int v) { n += v; }
        void other(int v) { n -= v; }
    };
    Event<int> e;
    L a, b;
    e.add(&a, &L::on);
    e.add(&a, &L::other);
    e.add(&b, &L::on);
    // For a, the two methods cancel out: +2 and -2. Both were added for the same object, so a
    // listener is known by object and method together.
    e.invoke(2);
    EXPECT_EQ(a.n, 0);
    EXPECT_TRUE(e.remove(&a, &L::other));
    EXPECT_FALSE(e.remove(&a, &L::other));
    e.invoke(1);
    EXPECT_EQ(a.n, 1);
    // A listener that removes a later one and adds a new one during dispatch.
    int later = 0, added = 0;
    // Declared ahead of the listener that captures it by reference, and filled in only once the
    // later listener is added.
    ListenerId laterId = 0;
    e.add([&](int) {
        e.remove(laterId);
        e.add([&](int) { ++added; });
    });
    laterId = e.add([&](int) { ++later; });
    // A removal takes effect within the running dispatch, so the later listener is not reached; an
    // added one waits for the next dispatch.
    e.invoke(0);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(added, 0);
    e.removeTarget(&a);
    e.invoke(1);
    // Only the listener added by the previous dispatch counts here; the one added during this
    // dispatch has not run yet, so the result is 1 and not 2.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(a.n, 1);
}

// A walk over a copy sees the list as it was when the walk began, whatever the callbacks do to
// it; a walk begun inside it, from the same place, takes the list as it is then.
TEST(WalkCopy, AWalkSeesTheListAsItBeganAndAWalkInsideItTakesItsOwnCopy) {
    std::vector<int> list{1, 2, 3};
    std::vector<std::vector<int>> walks;
    std::function<void()> walk = [&] {
        walks.emplace_back();
        // An index and not a reference, since the inner walk appends to walks and may move its
        // elements.
        const std::size_t mine = walks.size() - 1;
        ForEachInCopy(list, [&](int x) {
            walks[mine].push_back(x);
            // Replaces the list under the outer walk, which still goes on to 2 and 3 from its
            // copy.
            if (x == 1) list = {7, 8};
            // The size check lets only the first walk start another.
            if (x == 2 && walks.size() == 1) walk();
        });
    };
    walk();
    ASSERT_EQ(walks.size(), 2u);
    EXPECT_EQ(walks[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(walks[1], (std::vector<int>{7, 8}));
    walks.clear();
    walk();   // the next walk from the same place takes the list as it is now
    EXPECT_EQ(walks[0], (std::vector<int>{7, 8}));
}

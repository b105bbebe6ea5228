/*
 * Builds a parent and a child object, runs a frame, copies the parent and then destroys it. The
 * component on each object counts its updates and can refer to another of its kind, which shows
 * whether a copy keeps references inside its own tree and whether references empty when their
 * target is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObservableValue.h"
#include "platform/core/RegisterComponent.h"

namespace Brackenholt {
namespace {

struct Counter : Component {
    int Updates = 0;
    int Value = 3;
    Ref<Counter> Other;
    void Update() override { ++Updates; }
    static void DeclareFields(FieldList<Counter>& f) { f.Add("Value", &Counter::Value).Add("Other", &Counter::Other); }
};
BH_REGISTER_COMPONENT(Counter);

TEST(CoreSmoke, UpdatesAndCopies) {
    Engine engine;
    World& w = engine.GetWorld();
    GameObject* a = w.CreateObject("a");
    auto* c = a->AddComponent<Counter>();
    GameObject* b = w.CreateObject("b", a);
    auto* c2 = b->AddComponent<Counter>();
    c->Other = Ref<Counter>(c2);
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(c->Updates, 1);
    GameObject* copy = w.Instantiate(*a);
    auto* cc = copy->GetComponent<Counter>();
    EXPECT_EQ(cc->Other.Get(), copy->Children()[0]->GetComponent<Counter>());
    a->Destroy();
    EXPECT_FALSE(c->Other);
    engine.RunFrame(1 / 60.f);
    // The two left are the copied parent's and the copied child's.
    EXPECT_EQ(w.FindAll<Counter>().size(), 2u);
}

}  // namespace
}  // namespace Brackenholt

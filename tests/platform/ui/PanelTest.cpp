/*
 * Checks how panels are bound, opened and closed, using a small prototype tree built by the
 * fixture. Binding fills a panel's declared fields from children with matching names and returns a
 * list of errors, empty when all were found. The tests bind the prototype first and then open it,
 * which yields a copy whose fields point at the copy's own children. Closing runs the panel's hook
 * at once, while the object itself is gone after the next engine frame. Elements write their hooks
 * to a shared log, so their order can be compared.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/ui/Button.h"
#include "platform/ui/ElementBinding.h"
#include "platform/ui/PanelElement.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Brackenholt {

struct TestElement : PanelElement {
    // Null until a test sets it, and hooks that run before then leave no trace in the log.
    std::vector<std::string>* Log = nullptr;
    Ref<Text> Label;
    static void DeclareFields(FieldList<TestElement>& f) { f.Add("Label", &TestElement::Label); }
    void OnSetup() override { Note("setup"); }
    void OnActivated() override { Note("active"); }
    void OnShown() override { Note("shown"); }
    void OnBeforeDestroy() override { Note("destroy"); }
    void Note(const char* what) {
        if (Log) Log->push_back(what);
    }
};
BH_REGISTER_COMPONENT(TestElement);

struct TestPanelData : PanelData {
    int Value = 7;
};

struct TestPanel : Panel {
    static constexpr const char* Name = "TestPanel";
    Ref<Button> BtnOk;
    Ref<TestElement> Element;
    std::shared_ptr<PanelData> Received;
    int Closed = 0;
    // These strings are the child object names to look for, and they also appear in the binding
    // errors.
    static void DeclareFields(FieldList<TestPanel>& f) { f.Add("BtnOk", &TestPanel::BtnOk).Add("Element", &TestPanel::Element); }
    void OnInit(std::shared_ptr<PanelData> data) override { Received = std::move(data); }
    void OnClose() override { ++Closed; }
};
BH_REGISTER_COMPONENT(TestPanel);

// Registered before the element type its field takes, as the link order may have it elsewhere
// (within one file, statics start in order): a binding error must still name that type.
struct LateElement : PanelElement {};
struct EarlyPanel : Panel {
    static constexpr const char* Name = "EarlyPanel";
    Ref<LateElement> Late;
    static void DeclareFields(FieldList<EarlyPanel>& f) { f.Add("Late", &EarlyPanel::Late); }
};
// Keep this above the next line: swapped, the element type would already be registered and the
// case would no longer be tested.
BH_REGISTER_COMPONENT(EarlyPanel);
BH_REGISTER_COMPONENT(LateElement);

namespace {

struct PanelFixture : ::testing::Test {
    Engine engine;
    PanelManager* panels = nullptr;
    GameObject* proto = nullptr;
    // Declared after the engine and so destroyed before it: an element that logs here must be gone
    // before the test ends.
    std::vector<std::string> log;

    void SetUp() override {
        panels = engine.AddService(std::make_unique<PanelManager>(engine));
        World& w = engine.GetWorld();
        proto = w.CreatePrototype("TestPanel");
        proto->SetActive(false);  // templates are authored inactive
        proto->AddComponent<RectTransform>();
        proto->AddComponent<TestPanel>();
        w.CreatePrototype("BtnOk", proto)->AddComponent<Button>();
        GameObject* element = w.CreatePrototype("Element", proto);
        // Starts inactive, so that its hooks wait for the first Show.
        element->SetActive(false);
        element->AddComponent<TestElement>();
        w.CreatePrototype("Label", element)->AddComponent<Text>();
        // Any other name yields null, so this panel is the only one that can be opened.
        panels->SetTemplateSource([this](const std::string& name) { return name == "TestPanel" ? proto : nullptr; });
    }
};

TEST_F(PanelFixture, BindsElementsByNameAndReportsMissingOnes) {
    EXPECT_TRUE(BindElementFields(*proto).empty());
    auto* panel = proto->GetComponent<TestPanel>();
    EXPECT_EQ(&panel->BtnOk.Target->Object(), proto->FindChild("BtnOk"));

    GameObject* broken = engine.GetWorld().CreatePrototype("Broken");
    broken->AddComponent<TestPanel>();
    // Both failures give the same kind of message: here the child exists without the component,
    // while \"Element\" has no child at all. Errors come in the order the fields were declared.
    engine.GetWorld().CreatePrototype("BtnOk", broken);  // named right, but no Button on it
    auto errors = BindElementFields(*broken);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "TestPanel.BtnOk: no child \"BtnOk\" with a Button");
    EXPECT_EQ(errors[1], "TestPanel.Element: no child \"Element\" with a TestElement");

    GameObject* early = engine.GetWorld().CreatePrototype("Early");
    early->AddComponent<EarlyPanel>();
    EXPECT_EQ(BindElementFields(*early), std::vector<std::string>{"EarlyPanel.Late: no child \"Late\" with a LateElement"});
}

TEST_F(PanelFixture, OpenGivesTheOpenOneAndCloseIsIdempotent) {
    BindElementFields(*proto);
    auto data = std::make_shared<TestPanelData>();
    TestPanel* first = panels->Open<TestPanel>(data);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Received, data);
    EXPECT_TRUE(first->Object().ActiveInHierarchy());
    // A field copied as a plain pointer would still lead to the prototype's button, whose parent
    // is the prototype.
    EXPECT_EQ(first->BtnOk.Target->Object().Parent(), &first->Object());  // bound inside the copy
    EXPECT_EQ(panels->Open<TestPanel>(), first);
    EXPECT_EQ(panels->OpenPanelNames(), std::vector<std::string>{"TestPanel"});

    first->CloseSelf();
    // Reading the panel after it closed works only because no frame has run yet; after RunFrame
    // the pointer must not be used.
    EXPECT_EQ(first->Closed, 1);
    panels->Close<TestPanel>();  // not open any more: nothing happens
    EXPECT_EQ(first->Closed, 1);
    EXPECT_EQ(panels->Get<TestPanel>(), nullptr);
    engine.RunFrame(1 / 60.f);
    // The prototype also carries a TestPanel, so a count of zero shows that FindAll leaves
    // prototypes out.
    EXPECT_EQ(engine.GetWorld().FindAll<TestPanel>().size(), 0u);
}

TEST_F(PanelFixture, PanelRootSurvivesSceneLoads) {
    engine.GetWorld().RegisterScene("A", [](World& w) { w.CreateObject("thing"); });
    BindElementFields(*proto);
    TestPanel* panel = panels->Open<TestPanel>();
    engine.GetWorld().LoadScene("A");
    engine.RunFrame(1 / 60.f);
    // Comparing pointers proves that the same panel lived on, not that a new one was opened after
    // the load.
    EXPECT_EQ(panels->Get<TestPanel>(), panel);
    EXPECT_TRUE(panel->Object().ActiveInHierarchy());
}

TEST_F(PanelFixture, ElementHooksRunInOrder) {
    BindElementFields(*proto);
    TestPanel* panel = panels->Open<TestPanel>();
    TestElement* element = panel->Element.Get();
    // Set on the opened copy, before the first Show. Setup still gets logged, which shows that
    // opening the panel did not run it.
    element->Log = &log;
    element->Show();
    element->Hide();
    element->Show();
    panel->CloseSelf();
    engine.RunFrame(1 / 60.f);
    // The first Show gives setup, active and shown, the second only active and shown. Hide adds
    // nothing, and destroy comes with the frame after closing.
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "active", "shown", "active", "shown", "destroy"}));
}

}  // namespace
}  // namespace Brackenholt

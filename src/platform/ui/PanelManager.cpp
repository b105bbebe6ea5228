/*
 * Keeps a list of open panels and builds each one from a template, under one of three level
 * objects of a persistent UI root. Opening creates the object, records it in mOpen, then runs the
 * hooks and the signal; closing removes the record first, then runs OnClose and destroys the
 * object. A record holds a raw component pointer beside an object handle, and the handle tells
 * whether the pointer still leads to a live panel. A template source has to be set before a panel
 * can open.
 */
#include "platform/ui/PanelManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Brackenholt {

namespace {

void Stretch(RectTransform& rt) {
    rt.AnchorMin = {0, 0};
    rt.AnchorMax = {1, 1};
    rt.SizeDelta = {0, 0};
}

const char* LevelName(PanelManager::Level level) {
    switch (level) {
        case PanelManager::Level::Bottom: return "Bottom";
        case PanelManager::Level::Common: return "Common";
        case PanelManager::Level::Top: return "Top";
    }
    return "Common";
}

}  // namespace

PanelManager::PanelManager(Engine& engine) : mEngine(engine) {}

PanelManager::~PanelManager() = default;

GameObject& PanelManager::Root() {
    // Built on first use, and again whenever the handle no longer yields an object.
    if (GameObject* root = mRoot.Get()) return *root;
    World& world = mEngine.GetWorld();
    GameObject* root = world.CreateObject("UIRoot");
    world.SetPersistent(*root);
    // A negative index is raised to layer 0.
    root->SetLayer(std::max(0, mEngine.Layers().IndexOf("UI")));
    root->AddComponent<Canvas>();
    Stretch(*root->AddComponent<RectTransform>());
    for (Level level : {Level::Bottom, Level::Common, Level::Top}) {
        GameObject* child = world.CreateObject(LevelName(level), root);
        Stretch(*child->AddComponent<RectTransform>());
    }
    mRoot = root->Handle();
    return *root;
}

void PanelManager::SetReferenceResolution(float width, float height, float match) {
    Canvas* canvas = Root().GetComponent<Canvas>();
    canvas->ReferenceResolution = {width, height};
    canvas->Match = match;
}

GameObject& PanelManager::LevelObject(Level level) {
    // Levels are looked up by name, so the strings from LevelName must stay distinct and the
    // children must keep their names.
    GameObject* child = Root().FindChild(LevelName(level));
    BH_ASSERT(child, "the UI root lost a level");
    return *child;
}

Panel* PanelManager::Find(TypeId type) const {
    for (const OpenPanel& p : mOpen)
        if (p.Type == type && p.Object.IsAlive()) return p.Component;
    return nullptr;
}

Panel* PanelManager::OpenByName(TypeId type, const std::string& name, std::shared_ptr<PanelData> data, Level level) {
    // A panel whose object went away without Close (a cleared world) is no longer open.
    std::erase_if(mOpen, [](const OpenPanel& p) { return !p.Object.IsAlive(); });
    GameObject* proto = mTemplates ? mTemplates(name) : nullptr;
    if (!proto) {
        std::fprintf(stderr, "brackenholt: there is no panel template named \"%s\"\n", name.c_str());
        return nullptr;
    }
    GameObject* object = mEngine.GetWorld().Instantiate(*proto, &LevelObject(level));
    object->SetActive(true);
    // The type ids must be equal, which is what makes the static_cast valid; with several matches
    // the last one wins.
    Panel* panel = nullptr;
    for (auto& c : object->Components())
        if (c->Type() == type) panel = static_cast<Panel*>(c.get());
    if (!panel) {
        std::fprintf(stderr, "brackenholt: panel template \"%s\" has no %s component\n", name.c_str(), name.c_str());
        object->Destroy();
        return nullptr;
    }
    // State and record are in place before the hooks run, so a hook can already find this panel
    // through the manager or close it.
    panel->mManager = this;
    panel->mOpen = true;
    mOpen.push_back(OpenPanel{type, name, panel, object->Handle()});
    panel->OnInit(std::move(data));
    panel->OnOpen();
    panel->OnShow();
    mOnOpened.Trigger(name);
    return panel;
}

void PanelManager::Close(Panel& panel) {
    auto it = std::find_if(mOpen.begin(), mOpen.end(), [&](const OpenPanel& p) { return p.Component == &panel; });
    if (it == mOpen.end() || !panel.mOpen) return;
    panel.mOpen = false;
    // The handle is copied because erase invalidates the iterator. The record goes before OnClose
    // runs, so a nested Close of the same panel returns early.
    ObjectHandle object = it->Object;
    mOpen.erase(it);
    panel.OnClose();
    if (GameObject* o = object.Get()) o->Destroy();
}

void PanelManager::CloseAll() {
    // Closes the newest first and tests the list again on each pass, so a panel opened from an
    // OnClose hook is closed too.
    while (!mOpen.empty()) {
        Panel* p = mOpen.back().Component;
        if (!mOpen.back().Object.IsAlive()) {
            mOpen.pop_back();
            continue;
        }
        Close(*p);
    }
}

std::vector<std::string> PanelManager::OpenPanelNames() const {
    std::vector<std::string> names;
    for (const OpenPanel& p : mOpen)
        if (p.Object.IsAlive()) names.push_back(p.Name);
    return names;
}

void PanelManager::Shutdown(Engine&) { mOpen.clear(); }

void Panel::CloseSelf() {
    if (mManager) mManager->Close(*this);
}

PanelManager& Panels() {
    auto* manager = Engine::Current().Service<PanelManager>();
    BH_ASSERT(manager, "no panel manager is installed");
    return *manager;
}

}  // namespace Brackenholt

#include "ui/DifficultyPanel.h"

#include "audio/GameAudio.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiImage.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(DifficultyPanel);

namespace {

// The object's position among its parent's children, counted from 0 (0 for a root).
int SiblingIndex(const GameObject& object) {
    const GameObject* parent = object.Parent();
    if (!parent) return 0;
    const auto& siblings = parent->Children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == &object) return static_cast<int>(i);
    return 0;
}

}  // namespace

void DifficultyPanel::DeclareFields(FieldList<DifficultyPanel>& f) {
    f.Add("selectedColor", &DifficultyPanel::selectedColor)
        .Add("BtnClose", &DifficultyPanel::BtnClose)
        .Add("AchivementItemRoot", &DifficultyPanel::AchivementItemRoot);
}

void DifficultyPanel::OnSetup() {
    for (GameObject* child : AchivementItemRoot->Object().Children()) {
        auto* button = child->GetComponent<Button>();
        if (!button) continue;
        button->OnClick()
            .Subscribe([this, handle = child->Handle()] {
                if (GameObject* chosen = handle.Get()) Global::Difficulty = SiblingIndex(*chosen);
                PlaySfx("ButtonClick");
                refesh();
            })
            .BindTo(Object());
    }
    BtnClose->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            Hide();
        })
        .BindTo(Object());
}

void DifficultyPanel::refesh() {
    if (LayoutGroup* root = AchivementItemRoot.Get()) Highlight(root->Object());
}

void DifficultyPanel::Highlight(GameObject& object) {
    if (object.GetComponent<Button>()) {
        bool selected = Global::Difficulty.Value() == SiblingIndex(object);
        if (auto* outline = object.GetComponent<Outline>()) outline->SetColor(selected ? SelectedOutline : NormalOutline);
        if (auto* image = object.GetComponent<UiImage>()) image->SetColor(selected ? selectedColor : NormalImage);
    }
    for (GameObject* child : object.Children())
        if (child->ActiveSelf()) Highlight(*child);
}

}  // namespace Brackenholt

/*
 * Lets the player pick a difficulty by a button's position among its siblings. A click stores the
 * child's index in Global::Difficulty and calls refesh, which walks the tree under
 * AchivementItemRoot and recolours the buttons from that value; showing the panel does the same
 * redraw. Describe writes a script's summary into the button at the same index, so the order of
 * the children, the order of Configs and the stored number must agree.
 */
#include "ui/DifficultyPanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "audio/GameAudio.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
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

// The search starts from 0, so a script without waves reports 0.
float ToughestHPScale(const LevelConfig& config) {
    float most = 0;
    for (const EnemyWaveGroup& group : config.EnemyWaveGroups)
        for (const EnemyWave& wave : group.Waves) most = std::max(most, wave.HPScale);
    return most;
}

int WaveCount(const LevelConfig& config) {
    int count = 0;
    for (const EnemyWaveGroup& group : config.EnemyWaveGroups) count += static_cast<int>(group.Waves.size());
    return count;
}

}  // namespace

void DifficultyPanel::DeclareFields(FieldList<DifficultyPanel>& f) {
    f.Add("selectedColor", &DifficultyPanel::selectedColor)
        .Add("BtnClose", &DifficultyPanel::BtnClose)
        .Add("AchivementItemRoot", &DifficultyPanel::AchivementItemRoot)
        .Add("Configs", &DifficultyPanel::Configs)
        .Add("unselectedFace", &DifficultyPanel::unselectedFace);
}

std::string DifficultyPanel::DescriptionText(const LevelConfig& config) {
    // Rounds to the nearest minute: 89 seconds gives 1, 90 gives 2, and anything under 30 gives 0.
    int minutes = static_cast<int>(std::lround(config.TotalSeconds() / 60.0));
    return fmt::format("约 {} 分钟 · {} 波\n敌人血量最高 ×{:.1f}", minutes, WaveCount(config), ToughestHPScale(config));
}

void DifficultyPanel::Describe() {
    const std::vector<GameObject*>& buttons = AchivementItemRoot->Object().Children();
    // Stops at the shorter of the two lists. A button without a script, or with an empty
    // reference, keeps the text it already has.
    for (std::size_t i = 0; i < buttons.size() && i < Configs.size(); ++i) {
        GameObject* line = buttons[i]->FindChild("Description");
        Text* text = line ? line->GetComponent<Text>() : nullptr;
        if (text && Configs[i]) text->SetText(DescriptionText(*Configs[i]));
    }
}

void DifficultyPanel::OnSetup() {
    Describe();
    // A child without a Button gets no click handler but still counts in SiblingIndex and in
    // Describe. Putting a decorative child ahead of the buttons would therefore shift the
    // difficulty they choose.
    for (GameObject* child : AchivementItemRoot->Object().Children()) {
        auto* button = child->GetComponent<Button>();
        if (!button) continue;
        button->OnClick()
            .Subscribe([this, handle = child->Handle()] {
                // The index is worked out at the click, not at setup, so it follows the children's
                // present order. The handle is checked because the subscription is bound to the
                // panel, not to the child.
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

// Visits the object and then its active children, depth first; an inactive child is skipped with
// everything below it. The root itself has its colours left alone unless it carries a Button. A
// button nested deeper is judged by its index within its own parent, not under the root.
void DifficultyPanel::Highlight(GameObject& object) {
    if (object.GetComponent<Button>()) {
        bool selected = Global::Difficulty.Value() == SiblingIndex(object);
        if (auto* outline = object.GetComponent<Outline>()) outline->SetColor(selected ? SelectedOutline : NormalOutline);
        if (auto* image = object.GetComponent<UiImage>()) image->SetColor(selected ? selectedColor : NormalImage);
        // The image is the button's frame; its face and check mark carry the choice too, so
        // that it reads without telling colours apart.
        if (GameObject* face = object.FindChild("Face"))
            if (auto* faceImage = face->GetComponent<UiImage>()) faceImage->SetColor(selected ? Color{1, 1, 1, 1} : unselectedFace);
        if (GameObject* check = object.FindChild("Check")) check->SetActive(selected);
    }
    for (GameObject* child : object.Children())
        if (child->ActiveSelf()) Highlight(*child);
}

}  // namespace Brackenholt

/*
 * Keeps a material's parameters in two small lists, one of colours and one of floats, searched by
 * an integer id hashed from the name. Callers that set or read a parameter often can hash its name
 * once and use the id overloads. The asset library gets a loader that builds the built-in
 * materials by name, and a lister of those names.
 */
#include "platform/render/Material.h"

#include <cstdint>

#include "platform/core/AssetLibrary.h"

namespace Brackenholt {

Material::Material(ShaderKind shader, std::string name) : mShader(shader), mName(std::move(name)) {}

std::shared_ptr<Material> Material::MakeDissolve() {
    auto m = std::make_shared<Material>(ShaderKind::Dissolve, "Dissolve");
    m->SetFloat("_Fade", 1);
    m->SetColor("_Color", Color::White());
    return m;
}

void Material::RegisterKind(AssetLibrary& assets) {
    assets.RegisterKind(
        AssetTypeName,
        [](const std::string& name) -> std::shared_ptr<const void> {
            // The literals below must be spelled the way Fold returns them; an unknown name yields
            // null.
            std::string key = AssetLibrary::Fold(name);
            if (key == "sprite") return std::make_shared<const Material>();
            if (key == "dissolve") return std::shared_ptr<const Material>(MakeDissolve());
            return nullptr;
        },
        [] {
            return std::vector<std::string>{"Sprite", "Dissolve"};
        });
}

int Material::PropertyToId(const std::string& name) {
    // A hash rather than a table of names: ids need no shared state and repeat across runs.
    std::uint32_t h = 2166136261u;
    // Read as unsigned char, so bytes above 127 hash alike whether or not plain char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The top bit is cleared so that an id is never negative.
    return static_cast<int>(h & 0x7fffffff);
}

void Material::SetColor(int id, Color c) {
    // Overwriting a match keeps at most one entry per id, which lets the getters stop at the first
    // hit.
    for (auto& p : mColors)
        if (p.Id == id) {
            p.Value = c;
            return;
        }
    mColors.push_back(Param<Color>{id, c});
}

Color Material::GetColor(int id, Color fallback) const {
    for (auto& p : mColors)
        if (p.Id == id) return p.Value;
    return fallback;
}

void Material::SetFloat(int id, float v) {
    for (auto& p : mFloats)
        if (p.Id == id) {
            p.Value = v;
            return;
        }
    mFloats.push_back(Param<float>{id, v});
}

float Material::GetFloat(int id, float fallback) const {
    for (auto& p : mFloats)
        if (p.Id == id) return p.Value;
    return fallback;
}

bool Material::HasProperty(const std::string& name) const {
    int id = PropertyToId(name);
    for (auto& p : mColors)
        if (p.Id == id) return true;
    for (auto& p : mFloats)
        if (p.Id == id) return true;
    return false;
}

}  // namespace Brackenholt

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Brackenholt {

class AssetLibrary;

/// The drawing programs a material can run.
enum class ShaderKind {
    Sprite,    // the sprite as it is, tinted by the renderer's colour
    Dissolve,  // "_Fade" 1 shows the sprite whole, 0 nothing; "_Color" tints the dissolving edge
};

/// A shader kind with named colour and float parameters. Assets are shared and immutable;
/// a renderer that needs its own values gets a copy (`std::make_shared<Material>(*asset)`).
class Material {
public:
    static constexpr const char* AssetTypeName = "Material";

    explicit Material(ShaderKind shader = ShaderKind::Sprite, std::string name = "Sprite");
    /// The dissolve material with "_Fade" 1 and "_Color" white.
    static std::shared_ptr<Material> MakeDissolve();
    /// Registers the kind "Material" with the built-in materials "Sprite" and "Dissolve".
    static void RegisterKind(AssetLibrary& assets);

    /// The id of a parameter name; the same for every material and every run.
    static int PropertyToId(const std::string& name);

    ShaderKind Shader() const { return mShader; }
    const std::string& Name() const { return mName; }
    void SetColor(const std::string& name, Color c) { SetColor(PropertyToId(name), c); }
    void SetColor(int id, Color c);
    /// The colour, or `fallback` when the material has none of that name.
    Color GetColor(const std::string& name, Color fallback = Color::White()) const {
        return GetColor(PropertyToId(name), fallback);
    }
    Color GetColor(int id, Color fallback = Color::White()) const;
    void SetFloat(const std::string& name, float v) { SetFloat(PropertyToId(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(const std::string& name, float fallback = 0) const { return GetFloat(PropertyToId(name), fallback); }
    float GetFloat(int id, float fallback = 0) const;
    bool HasProperty(const std::string& name) const;

private:
    template <class T>
    struct Param {
        int Id;
        T Value;
    };
    ShaderKind mShader;
    std::string mName;
    std::vector<Param<Color>> mColors;
    std::vector<Param<float>> mFloats;
};

}  // namespace Brackenholt

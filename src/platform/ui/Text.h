#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace Brackenholt {

/// A UI text: UTF-8 with line breaks, rich-text tags when RichText is on, a font by name
/// ("fusion-pixel" is the game's CJK font), a size in canvas units, an alignment inside
/// its rectangle (0..8: upper-left, upper-centre, upper-right, middle-left, ... lower-right)
/// and optional wrapping at the rectangle's width.
class Text final : public Graphic {
public:
    std::string Value;
    std::string Font = "fusion-pixel";
    int FontSize = 32;
    int Alignment = 4;
    bool RichText = true;
    bool Wrap = true;
    bool Bold = false;
    float LineSpacing = 1.0f;

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        Graphic::DeclareFields(f);
        f.Add("Text", &Text::Value)
            .Add("Font", &Text::Font)
            .Add("FontSize", &Text::FontSize).Within(1, 1000)
            .Add("Alignment", &Text::Alignment)
            .Add("RichText", &Text::RichText)
            .Add("Wrap", &Text::Wrap)
            .Add("Bold", &Text::Bold)
            .Add("LineSpacing", &Text::LineSpacing).Within(0, 100);
    }

    const std::string& GetText() const { return Value; }
    void SetText(std::string text) { Value = std::move(text); }
};

}  // namespace Brackenholt

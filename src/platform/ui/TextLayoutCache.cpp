/*
 * Answers repeated requests for a text's layout from a stored result and calls LayoutText only
 * when the stored key differs. Get stamps each entry it serves with the current frame number, and
 * EndFrame uses the stamps to drop the rest, so EndFrame must follow the frame's last Get.
 */
#include "platform/ui/TextLayoutCache.h"

#include "platform/ui/Localization.h"
#include "platform/ui/Text.h"

namespace Brackenholt {

bool TextLayoutCache::Matches(const Key& k, const Text& text, const std::string& shown, const Rect& rect,
                              float scale, Vec2 outline) {
    // The strings come last, so a differing number ends the comparison before any characters are
    // read.
    return k.Outline.x == outline.x && k.Outline.y == outline.y && k.FontSize == text.FontSize &&
           k.Alignment == text.Alignment && k.RichText == text.RichText && k.Wrap == text.Wrap && k.Bold == text.Bold &&
           k.LineSpacing == text.LineSpacing && k.Scale == scale &&
           k.Area.x == rect.x && k.Area.y == rect.y && k.Area.w == rect.w && k.Area.h == rect.h &&
           k.Shown == shown && k.Font == text.Font;
}

const TextLayoutResult& TextLayoutCache::Get(const Text& text, const Rect& rect, float scale, Vec2 outline) {
    // The translation is part of the key, so a change of language lays the text out again.
    const std::string& shown = Localization::ForDrawing(text.Value);
    Entry& e = mEntries[&text];
    // Counts an entry once a frame however often it is asked for; a new entry's Frame of 0 never
    // equals mFrame, which starts at 1.
    if (e.Frame != mFrame) {
        e.Frame = mFrame;
        ++mUsed;
    }
    if (e.Valid && Matches(e.K, text, shown, rect, scale, outline)) return e.Result;
    e.K = Key{shown, text.Font, text.FontSize, text.Alignment, text.RichText, text.Wrap, text.Bold,
              text.LineSpacing, rect, scale, outline};
    e.Result = LayoutText(mFonts, text, rect, scale, outline);
    e.Valid = true;
    ++mLayoutsMade;
    return e.Result;
}

void TextLayoutCache::EndFrame() {
    // When every entry was used there is nothing to drop, and the walk over the map is skipped.
    if (mUsed < mEntries.size()) {
        for (auto it = mEntries.begin(); it != mEntries.end();) {
            if (it->second.Frame == mFrame) ++it;
            else it = mEntries.erase(it);
        }
    }
    ++mFrame;
    mUsed = 0;
}

}  // namespace Brackenholt

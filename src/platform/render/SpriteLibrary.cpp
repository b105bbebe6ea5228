/*
 * Turns a folder of JSON sheet descriptions into sprites, animations and atlases that are looked
 * up by case-folded name. Each file is parsed and checked in full, then its sprites are stored,
 * while its animations wait in a pending list until every file has been read, because their frames
 * may name sprites of other sheets. Errors travel as strings, where empty means success, and the
 * first one ends the load. Whatever earlier files stored by then stays in place. The stored data
 * sits behind a shared pointer, so the lookups handed to the asset library read the same maps.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/core/AssetLibrary.h"
#include "platform/core/BoundedFile.h"

namespace Brackenholt {

using Json = nlohmann::json;

// Held by shared pointer, so the lookups made in RegisterKinds keep it alive and see sheets added
// after they were registered.
struct SpriteLibrary::Data {
    std::vector<std::shared_ptr<SpriteSheet>> Sheets;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> Sprites;
    std::unordered_map<std::string, std::shared_ptr<const SpriteAnimation>> Animations;
    std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>> Atlases;
    // The maps are keyed by folded name and have no useful order; these lists keep the original
    // spelling in the order of adding.
    std::vector<std::string> SpriteNames, AnimationNames, AtlasNames;
};

namespace {

// The length must match exactly: three numbers where four are wanted are refused. On false, `out`
// may already hold the leading numbers, so callers must not use it.
bool ReadNumbers(const Json& j, std::size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Builds one error line from the file, the path inside the JSON and the complaint, such as
// "Hero.json: sprites.Idle.rect: expected [x, y, w, h]".
std::string Where(const std::string& file, const std::string& field, const std::string& what) {
    return file + ": " + field + ": " + what;
}

// A sheet's description, parsed and checked before anything of it is added.
struct ParsedSheet {
    std::vector<Sprite> Sprites;
    std::vector<SpriteAnimation> Animations;
    // Runs parallel to Animations: entry i holds the frame names of animation i, so both must be
    // pushed together.
    std::vector<std::vector<std::string>> FrameNames;  // per animation, resolved once all are known
};

// Fills `out` with the sheet's sprites, or returns the first error. The "sprites" object is
// required, though it may be empty. The caller drops `out` on an error, so a half-filled list does
// no harm.
std::string ParseSprites(const Json& doc, const std::string& file, const std::shared_ptr<SpriteSheet>& sheet, float ppu,
                         ParsedSheet& out) {
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_object()) return Where(file, "sprites", "expected an object");
    // nlohmann::json keeps object keys sorted, so the sprites come out in key order rather than in
    // the order written in the file.
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const std::string field = "sprites." + it.key();
        if (!it->is_object()) return Where(file, field, "expected an object");
        Sprite s;
        s.Name = it.key();
        s.Sheet = sheet;
        s.PixelsPerUnit = ppu;
        float r[4];
        auto rect = it->find("rect");
        if (rect == it->end() || !ReadNumbers(*rect, 4, r))
            return Where(file, field + ".rect", "expected [x, y, w, h]");
        // Touching the edge is allowed: on a sheet 64 pixels wide, x 48 with width 16 ends at 64
        // and passes, while width 17 ends at 65 and is refused. Zero width or height is refused
        // too.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > static_cast<float>(sheet->Width()) ||
            r[1] + r[3] > static_cast<float>(sheet->Height()))
            return Where(file, field + ".rect", "lies outside the sheet's image");
        s.PixelRect = Rect{r[0], r[1], r[2], r[3]};
        auto pivot = it->find("pivot");
        // Pivot and border are optional; when missing, the Sprite defaults stand, a centred pivot
        // and no border. When present but malformed, they are an error.
        if (pivot != it->end()) {
            float p[2];
            if (!ReadNumbers(*pivot, 2, p)) return Where(file, field + ".pivot", "expected [px, py]");
            s.Pivot = Vec2{p[0], p[1]};
        }
        auto border = it->find("border");
        if (border != it->end()) {
            float b[4];
            if (!ReadNumbers(*border, 4, b)) return Where(file, field + ".border", "expected [l, b, r, t]");
            s.Border = SpriteBorder{b[0], b[1], b[2], b[3]};
        }
        out.Sprites.push_back(std::move(s));
    }
    return {};
}

// Unlike "sprites", the "animations" object may be missing. Frame names are only gathered here as
// text, since the sprites they name may belong to a sheet not read yet.
std::string ParseAnimations(const Json& doc, const std::string& file, ParsedSheet& out) {
    auto anims = doc.find("animations");
    if (anims == doc.end()) return {};
    if (!anims->is_object()) return Where(file, "animations", "expected an object");
    for (auto it = anims->begin(); it != anims->end(); ++it) {
        const std::string field = "animations." + it.key();
        if (!it->is_object()) return Where(file, field, "expected an object");
        SpriteAnimation a;
        a.Name = it.key();
        std::vector<std::string> frames;
        auto f = it->find("frames");
        // An empty list is an error, so an animation read from a file has at least one frame.
        if (f == it->end() || !f->is_array() || f->empty())
            return Where(file, field + ".frames", "expected a list of sprite names");
        for (auto& name : *f) {
            if (!name.is_string()) return Where(file, field + ".frames", "expected a list of sprite names");
            frames.push_back(name.get<std::string>());
        }
        auto fps = it->find("fps");
        if (fps != it->end()) {
            // Zero and negative rates are refused, as the rate divides the frame count in
            // Duration.
            if (!fps->is_number() || fps->get<float>() <= 0)
                return Where(file, field + ".fps", "expected a positive number");
            a.Fps = fps->get<float>();
        }
        auto loop = it->find("loop");
        if (loop != it->end()) {
            if (!loop->is_boolean()) return Where(file, field + ".loop", "expected true or false");
            a.Loop = loop->get<bool>();
        }
        out.Animations.push_back(std::move(a));
        out.FrameNames.push_back(std::move(frames));
    }
    return {};
}

}  // namespace

SpriteLibrary::SpriteLibrary() : mData(std::make_shared<Data>()) {}

// A missing folder counts as having no sheets and is no error. All files share one pending list,
// so an animation in the first file can use sprites from the last.
std::string SpriteLibrary::LoadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    std::vector<std::string> files;
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path().string());
    // Directory iteration has no fixed order; sorting makes the order of names, and which error is
    // reported first, the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<PendingAnimation> pending;
    for (auto& f : files) {
        std::string error = ReadSheet(f, pending);
        if (!error.empty()) return error;
    }
    return ResolveAnimations(pending);
}

// Resolves at once, so the frames must name sprites of this sheet or of sheets loaded before it.
std::string SpriteLibrary::LoadSheet(const std::string& jsonPath) {
    std::vector<PendingAnimation> pending;
    std::string error = ReadSheet(jsonPath, pending);
    return error.empty() ? ResolveAnimations(pending) : error;
}

// Reads one description, stores its sheet and sprites, and appends its animations to `pending`.
// The caller must then run ResolveAnimations, or those animations are never added.
std::string SpriteLibrary::ReadSheet(const std::string& jsonPath, std::vector<PendingAnimation>& pending) {
    std::string text;
    std::string problem;
    if (!BoundedFile::Read(jsonPath, BoundedFile::kContentBytes, text, problem)) return jsonPath + ": " + problem;
    // With exceptions turned off, the parser returns a discarded value for bad text, which the
    // next test catches.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return jsonPath + ": is not valid JSON";

    auto image = doc.find("image");
    if (image == doc.end() || !image->is_string()) return Where(jsonPath, "image", "expected the image's file name");
    float ppu = 25;
    auto ppuField = doc.find("pixelsPerUnit");
    if (ppuField != doc.end()) {
        if (!ppuField->is_number() || ppuField->get<float>() <= 0)
            return Where(jsonPath, "pixelsPerUnit", "expected a positive number");
        ppu = ppuField->get<float>();
    }
    // The image path is relative to the JSON file's folder, not to the working directory.
    std::filesystem::path imagePath = std::filesystem::path(jsonPath).parent_path() / image->get<std::string>();
    int w = 0, h = 0;
    std::string error;
    // Only the size is asked for here, because the sprite rectangles are checked against it.
    if (!Image::ReadPngSize(imagePath.string(), w, h, error))
        return Where(jsonPath, "image", imagePath.string() + ": " + error);
    // The sheet takes its name from the JSON file without the extension: "Icon.json" becomes the
    // atlas "Icon", whatever its image is called.
    auto sheet =
        std::make_shared<SpriteSheet>(std::filesystem::path(jsonPath).stem().string(), imagePath.string(), w, h);

    ParsedSheet parsed;
    error = ParseSprites(doc, jsonPath, sheet, ppu, parsed);
    if (error.empty()) error = ParseAnimations(doc, jsonPath, parsed);
    if (!error.empty()) return error;
    // Comes after both parsers, so a file with a malformed animation leaves none of its sprites
    // behind.
    error = AddSheet(sheet, std::move(parsed.Sprites));
    if (!error.empty()) return jsonPath + ": " + error;
    for (std::size_t i = 0; i < parsed.Animations.size(); ++i)
        pending.push_back(PendingAnimation{jsonPath, std::move(parsed.Animations[i]), std::move(parsed.FrameNames[i])});
    return {};
}

// Swaps frame names for the sprites themselves and adds the animations one at a time. Those added
// before a failure stay in the library.
std::string SpriteLibrary::ResolveAnimations(std::vector<PendingAnimation>& pending) {
    // Frames may name sprites of any sheet, so they are looked up once all sheets are read.
    for (auto& p : pending) {
        for (auto& name : p.FrameNames) {
            auto sprite = FindSprite(name);
            if (!sprite)
                return Where(p.File, "animations." + p.Animation.Name + ".frames",
                             "there is no sprite named \"" + name + "\"");
            p.Animation.Frames.push_back(std::move(sprite));
        }
        std::string file = p.File;
        std::vector<SpriteAnimation> one;
        one.push_back(std::move(p.Animation));
        // With no sheet given, only the animation part of AddSheet has work to do, including the
        // check for a name already taken by another file.
        std::string error = AddSheet(nullptr, {}, std::move(one));
        if (!error.empty()) return file + ": " + error;
    }
    return {};
}

// Checks all names first and stores afterwards, so an error leaves the library unchanged. Sprite,
// animation and atlas names are separate sets: a sprite and an animation may share a name, but two
// sprites may not, even on different sheets.
std::string SpriteLibrary::AddSheet(std::shared_ptr<SpriteSheet> sheet, std::vector<Sprite> sprites,
                                    std::vector<SpriteAnimation> animations) {
    Data& d = *mData;
    std::unordered_map<std::string, int> batch;
    // `batch` catches repeats within the call itself: the count reads 0 at the first "Idle" and 1
    // at a following "idle", which folds to the same key and is refused.
    for (auto& s : sprites)
        if (d.Sprites.count(AssetLibrary::Fold(s.Name)) || batch[AssetLibrary::Fold(s.Name)]++)
            return "sprites." + s.Name + ": there is another sprite of that name";
    batch.clear();
    for (auto& a : animations)
        if (d.Animations.count(AssetLibrary::Fold(a.Name)) || batch[AssetLibrary::Fold(a.Name)]++)
            return "animations." + a.Name + ": there is another animation of that name";
    if (sheet) {
        if (d.Atlases.count(AssetLibrary::Fold(sheet->Name()))) return "there is another sheet named " + sheet->Name();
        auto atlas = std::make_shared<SpriteAtlas>(sheet);
        d.Atlases[AssetLibrary::Fold(sheet->Name())] = atlas;
        d.AtlasNames.push_back(sheet->Name());
        d.Sheets.push_back(sheet);
        for (auto& s : sprites) {
            // A sprite that already names its sheet keeps it; the others get the one being added.
            if (!s.Sheet) s.Sheet = sheet;
            // The sprite is moved from here, so its name must be read through `shared` from now
            // on. The atlas and the map hold the same object.
            auto shared = std::make_shared<const Sprite>(std::move(s));
            atlas->Add(shared);
            d.Sprites[AssetLibrary::Fold(shared->Name)] = shared;
            d.SpriteNames.push_back(shared->Name);
        }
    }
    for (auto& a : animations) {
        auto shared = std::make_shared<const SpriteAnimation>(std::move(a));
        d.Animations[AssetLibrary::Fold(shared->Name)] = shared;
        d.AnimationNames.push_back(shared->Name);
    }
    return {};
}

// Gives the asset library a find and a list function for each of the three kinds. They capture the
// shared data and not this object, so they stay valid after the library object is gone.
void SpriteLibrary::RegisterKinds(AssetLibrary& assets) const {
    std::shared_ptr<Data> d = mData;
    assets.RegisterKind(
        Sprite::AssetTypeName,
        [d](const std::string& name) -> std::shared_ptr<const void> {
            // An unknown name gives null, as in the Find methods below.
            auto it = d->Sprites.find(AssetLibrary::Fold(name));
            return it == d->Sprites.end() ? nullptr : it->second;
        },
        [d] { return d->SpriteNames; });
    assets.RegisterKind(
        SpriteAnimation::AssetTypeName,
        [d](const std::string& name) -> std::shared_ptr<const void> {
            auto it = d->Animations.find(AssetLibrary::Fold(name));
            return it == d->Animations.end() ? nullptr : it->second;
        },
        [d] { return d->AnimationNames; });
    assets.RegisterKind(
        SpriteAtlas::AssetTypeName,
        [d](const std::string& name) -> std::shared_ptr<const void> {
            auto it = d->Atlases.find(AssetLibrary::Fold(name));
            return it == d->Atlases.end() ? nullptr : std::shared_ptr<const SpriteAtlas>(it->second);
        },
        [d] { return d->AtlasNames; });
}

std::shared_ptr<const Sprite> SpriteLibrary::FindSprite(const std::string& name) const {
    auto it = mData->Sprites.find(AssetLibrary::Fold(name));
    return it == mData->Sprites.end() ? nullptr : it->second;
}

std::shared_ptr<const SpriteAnimation> SpriteLibrary::FindAnimation(const std::string& name) const {
    auto it = mData->Animations.find(AssetLibrary::Fold(name));
    return it == mData->Animations.end() ? nullptr : it->second;
}

std::shared_ptr<const SpriteAtlas> SpriteLibrary::FindAtlas(const std::string& name) const {
    auto it = mData->Atlases.find(AssetLibrary::Fold(name));
    return it == mData->Atlases.end() ? nullptr : it->second;
}

// Refers to the live list in order of adding; loading another sheet may invalidate iterators into
// it.
const std::vector<std::shared_ptr<SpriteSheet>>& SpriteLibrary::Sheets() const { return mData->Sheets; }

}  // namespace Brackenholt

#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Brackenholt {

/// One input-reading path of the game, fed arbitrary bytes. It must never crash, hang or
/// leak; beyond that each target checks what must hold for any input and returns the
/// broken rule, or an empty string. libFuzzer drives these; the normal tests replay the
/// kept regression inputs through the very same functions.
struct FuzzTarget {
    const char* Name;
    std::string (*Run)(std::string_view bytes);
};

class FuzzTargets {
public:
    /// Every target, by the name its fuzzer, corpus and regression folder carry.
    static const std::vector<FuzzTarget>& All();
    static const FuzzTarget* Find(std::string_view name);

    /// Content: the bytes as one file of a copy of the built content, then the game's start-up
    /// loading (InstallGame) over it and, when it loads, a few hundred frames of the scene
    /// that shows the file with the built-in player: a template stands in for the one its
    /// root names, a scene for the run's, a wave script for the easy one.
    static std::string ContentTemplate(std::string_view bytes);
    static std::string ContentUiTemplate(std::string_view bytes);
    static std::string ContentScene(std::string_view bytes);
    static std::string ContentWaveScript(std::string_view bytes);
    /// The bytes as the body of a saved run, in an intact envelope and with the store's coins
    /// as it names them, then the start screen with the built-in player, which continues it:
    /// the run is restored or refused, never crashes, and a refused run is not kept.
    static std::string RunSnapshotBody(std::string_view bytes);
    /// The English translation table, then the start screen in English.
    static std::string ContentTranslation(std::string_view bytes);
    /// The layer table, then the run.
    static std::string ContentLayers(std::string_view bytes);
    /// Rich text: any text splits into runs; text without tags comes back whole.
    static std::string RichText(std::string_view bytes);
    /// The bytes as the save file: the store opens, recovers or refuses, and a value it
    /// writes is there when it is opened again.
    static std::string StoreFile(std::string_view bytes);
    /// [type byte][key] NUL [text] through SetFromText: an accepted value's text form
    /// restores exactly the same value.
    static std::string StoreText(std::string_view bytes);
    /// NUL-separated arguments: the parser runs or stops with 0 or 2, and a run's options
    /// are within their ranges.
    static std::string CommandLineArgs(std::string_view bytes);
    /// A recording file: it is refused with a reason, or read into a recording that writes
    /// itself out as a file that reads back the same.
    static std::string Recording(std::string_view bytes);
};

}  // namespace Brackenholt

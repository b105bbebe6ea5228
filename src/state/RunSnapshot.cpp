/*
 * Turns a running game into one line of text and back. Capture writes header, run values, upgrades
 * and scene into a body, and Wrap adds the version and a hash around it. Inspect opens that
 * envelope and compares the header with the stored coins, changing nothing in the game. Continue
 * repeats the inspection, sets the run values and upgrades, then loads the game scene and restores
 * its contents in a callback after the load. Faults found before the load are returned to the
 * caller; a fault in the scene data goes through GiveUp.
 */
#include "state/RunSnapshot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include <fmt/core.h>

#include "arena/EnemyGenerator.h"
#include "platform/content/SceneSnapshot.h"
#include "platform/core/Base64.h"
#include "platform/core/Engine.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/PanelManager.h"
#include "progression/ExpUpgradeItem.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"
#include "state/RunCoins.h"
#include "state/RunKeeper.h"
#include "ui/ExpUpgradePanel.h"
#include "ui/RunSummary.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {

namespace {

constexpr std::uint32_t kMagic = 0x53524842;  // "BHRS"
constexpr const char* kRunScene = "Game";
constexpr const char* kStartScene = "GameStart";

// Set by GiveUp alone, because by then Continue has already returned true and its error text can
// no longer carry the reason.
std::string gLastRefusal;
double gRestoreMilliseconds = 0;

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    for (char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would flip the upper bits of the hash and make it differ between platforms.
        h ^= static_cast<std::uint8_t>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// The header the start screen reads without touching the rest.
struct Header {
    int Difficulty = 0;
    float Seconds = 0;
    int Level = 1;
    int StoreCoin = 0;
    int CoinCredit = 0;  // coins in the store that the field still holds (see RunCoins)
    int StartCoin = 0;
    int Kills = 0;
    double ClockSeconds = 0;  // the HUD's clock, summed in double
};

// The order of these calls is the layout: ReadHeader must read the same fields in the same order,
// and a change to either needs a new FormatVersion so that OpenEnvelope turns older saves away.
void WriteHeader(SnapshotWriter& out, const Header& h) {
    out.I32(h.Difficulty);
    out.F32(h.Seconds);
    out.I32(h.Level);
    out.I32(h.StoreCoin);
    out.I32(h.CoinCredit);
    out.I32(h.StartCoin);
    out.I32(h.Kills);
    out.F64(h.ClockSeconds);
}

Header ReadHeader(SnapshotReader& in) {
    Header h;
    h.Difficulty = in.IntIn(0, 1 << 20);
    h.Seconds = in.F32();
    h.Level = in.IntIn(1, 1 << 24);
    h.StoreCoin = in.IntIn(0, 0x7fffffff);
    h.CoinCredit = in.IntIn(0, 0x7fffffff);
    h.StartCoin = in.IntIn(0, 0x7fffffff);
    h.Kills = in.IntIn(0, 0x7fffffff);
    h.ClockSeconds = in.F64();
    // Tested only while the reader is still good, so a value left over from an earlier fault is
    // not judged as a time.
    if (in.Ok() && h.Seconds < 0) in.Fail("the run's time is negative");
    return h;
}

void WriteUpgrades(SnapshotWriter& out) {
    auto* system = Global::System<ExpUpgradeSystem>();
    std::uint32_t owned = 0;
    // The count goes first, so this test and the one in the writing loop must pick the same items.
    // Levels 0, 2, 1 give a count of 2 and two key and level pairs.
    if (system)
        for (auto& item : system->Items()) owned += item->CurrentLevel.Value() > 0;
    out.U32(owned);
    if (!system) return;
    for (auto& item : system->Items()) {
        if (item->CurrentLevel.Value() <= 0) continue;
        out.String(item->Key());
        out.I32(item->CurrentLevel.Value());
    }
}

void ReadUpgrades(SnapshotReader& in) {
    auto* system = Global::System<ExpUpgradeSystem>();
    std::uint32_t count = in.Count(1024, 8);
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
        std::string key = in.String(64);
        int level = in.IntIn(1, 1000);
        ExpUpgradeItem* item = system ? system->Find(key) : nullptr;
        // Comes before the lookup result is used, so an unreadable key is reported as a read fault
        // and not as an unknown upgrade.
        if (!in.Ok()) return;
        if (!item) return in.Fail(fmt::format("there is no upgrade {}", key));
        if (level > item->MaxLevel()) return in.Fail(fmt::format("{} is past its last level", key));
        // Subscribers are not told of each level, since the set is only half restored here; the
        // unlock check after the loop sees all the levels at once.
        item->CurrentLevel.SetSilently(level);
    }
    ExpUpgradeSystem::CheckAllUnlockedFinish();
}

// The envelope: magic, format, game version, the body and its hash. The body's reader comes
// back only when all of it is intact and of this game.
std::optional<std::string> OpenEnvelope(std::string_view text, std::string& why, bool& otherVersion) {
    std::optional<std::string> bytes = Base64::Decode(text);
    if (!bytes) {
        why = "the saved run is damaged (not readable)";
        return std::nullopt;
    }
    SnapshotReader in(*bytes);
    std::uint32_t magic = in.U32();
    std::uint32_t format = in.U32();
    std::string version = in.String(64);
    if (!in.Ok() || magic != kMagic) {
        why = "the saved run is damaged (not a saved run)";
        return std::nullopt;
    }
    // Checked before the body is touched, because another format may lay out everything after this
    // point differently. The flag lets Inspect tell an outdated save from a damaged one.
    if (format != RunSnapshot::FormatVersion || version != BRACKENHOLT_VERSION) {
        otherVersion = true;
        why = fmt::format("the saved run is from another version of the game ({}), so it cannot be continued",
                          version.empty() ? "unknown" : version);
        return std::nullopt;
    }
    SnapshotReader body = in.Section();
    std::uint64_t hash = in.U64();
    // Bytes left over after the hash count as damage too.
    in.ExpectEnd();
    if (!in.Ok() || !body.Ok()) {
        why = "the saved run is damaged (" + (in.Ok() ? body.Error() : in.Error()) + ")";
        return std::nullopt;
    }
    std::string bodyBytes(body.Unread());
    if (Fnv1a(bodyBytes) != hash) {
        why = "the saved run is damaged (its check does not match)";
        return std::nullopt;
    }
    return bodyBytes;
}

void GiveUp(Engine& engine, const std::string& why) {
    gLastRefusal = why;
    std::fprintf(stderr, "brackenholt: cannot continue the saved run: %s\n", why.c_str());
    // The stored run goes first, so the start screen loaded below does not offer the same broken
    // run again.
    RunKeeper::Discard();
    Global::ResetData();
    engine.GetWorld().LoadScene(kStartScene);
}

// A run begins on the weapon choice; a continued one already has its weapons, and its clock.
void ResumeHud(Engine& engine, double clockSeconds) {
    if (auto* system = Global::System<ExpUpgradeSystem>())
        for (auto& item : system->Items()) item->Visible = false;
    auto* panels = engine.Service<PanelManager>();
    UIGamePanel* hud = panels ? panels->Get<UIGamePanel>() : nullptr;
    if (!hud) return;
    if (hud->ExpUpgradePanel && hud->ExpUpgradePanel->IsShown()) hud->ExpUpgradePanel->Hide();
    hud->ResumeRunSeconds(clockSeconds);
}

}  // namespace

std::string RunSnapshot::Capture(Engine& engine) {
    SnapshotWriter body;
    Header h;
    h.Difficulty = Global::Difficulty.Value();
    h.Seconds = Global::CurrentSeconds.Value();
    h.Level = Global::Level.Value();
    h.StoreCoin = Global::Coin.Value();
    h.CoinCredit = RunCoins::Credit();
    RunSummary now = RunSummary::Now();
    // Kept as the starting amount so that the summary can work out the earnings again: 150 coins
    // with 30 earned gives 120.
    h.StartCoin = Global::Coin.Value() - now.CoinsEarned;
    h.Kills = now.Kills;
    auto* panels = engine.Service<PanelManager>();
    if (UIGamePanel* hud = panels ? panels->Get<UIGamePanel>() : nullptr) h.ClockSeconds = hud->RunSeconds();
    else h.ClockSeconds = h.Seconds;
    // Continue reads these four parts back in exactly this order, and the scene has to stay last
    // because it is read later from wherever the upgrades end.
    WriteHeader(body, h);
    Global::WriteRunValues(body);
    WriteUpgrades(body);
    SceneSnapshot::Write(engine, body);
    return Wrap(body.Bytes());
}

std::string RunSnapshot::Wrap(std::string_view body) {
    SnapshotWriter out;
    out.U32(kMagic);
    out.U32(FormatVersion);
    out.String(BRACKENHOLT_VERSION);
    std::size_t section = out.BeginSection();
    out.Raw(body);
    out.EndSection(section);
    out.U64(Fnv1a(body));
    return Base64::Encode(out.Bytes());
}

RunSnapshot::Offer RunSnapshot::Inspect(std::string_view text, const KeyValueStore* store) {
    Offer offer;
    std::string why;
    bool otherVersion = false;
    std::optional<std::string> body = OpenEnvelope(text, why, otherVersion);
    if (!body) {
        offer.Refused = otherVersion ? Refusal::OtherVersion : Refusal::Damaged;
        offer.Why = why;
        return offer;
    }
    SnapshotReader in(*body);
    Header h = ReadHeader(in);
    if (!in.Ok()) {
        offer.Refused = Refusal::Damaged;
        offer.Why = "the saved run is damaged (" + in.Error() + ")";
        return offer;
    }
    // The store may hold more than the run had (coins its lost seconds earned, which it owes,
    // or coins from another game on this save), never less than that.
    int coin = store ? store->GetInt("coin", 0) : Global::Coin.Value();
    int since = store ? std::max(store->GetInt(RunCoins::SinceSaveKey, 0), 0) : 0;
    // With 100 coins saved and 7 earned after it, the store must hold at least 107: 120 is
    // accepted, 105 is refused. The sum is made in long long because two large ints could
    // overflow.
    if (static_cast<long long>(coin) < static_cast<long long>(h.StoreCoin) + since) {
        offer.Refused = Refusal::StoreDisagrees;
        offer.Why = fmt::format(
            "the saved run does not agree with the saved coins ({} saved with the run and {} earned after it, {} "
            "now), so it cannot be continued without counting coins wrongly",
            h.StoreCoin, since, coin);
        return offer;
    }
    // A credit of 3 saved with the run and 7 coins counted since make 10 owed. RunCoins::Earn then
    // takes the next 10 coins off this debt before it adds to the store again.
    offer.Owed = h.CoinCredit + since;
    offer.Usable = true;
    offer.Seconds = h.Seconds;
    offer.Level = h.Level;
    return offer;
}

// Returning true means that the values are set and the scene load is requested, not that the field
// is restored; that happens in the callback, which ends in OnRestored or GiveUp.
bool RunSnapshot::Continue(Engine& engine, std::string_view text, std::string& error) {
    const auto began = std::chrono::steady_clock::now();
    Offer offer = Inspect(text, Global::Store());
    if (!offer.Usable) {
        error = offer.Why.empty() ? "there is no saved run" : offer.Why;
        return false;
    }
    std::string why;
    bool otherVersion = false;
    // Inspect has just opened the same text, so there is a body here. It is shared because the
    // callback reads from it after this function has returned.
    auto body = std::make_shared<std::string>(*OpenEnvelope(text, why, otherVersion));
    SnapshotReader in(*body);
    Header h = ReadHeader(in);
    const int owed = offer.Owed;
    // Read into a copy first: a fault in the values changes nothing of the game.
    {
        SnapshotReader check = in;
        Global::ReadRunValues(check);
        if (!check.Ok()) {
            error = "the saved run is damaged (" + check.Error() + ")";
            return false;
        }
    }
    gLastRefusal.clear();
    // The trial read also set the values when it succeeded, so they are cleared here and read
    // again from the real reader, which still stands right after the header.
    Global::ResetData();
    Global::Difficulty = h.Difficulty;
    Global::ReadRunValues(in);
    ReadUpgrades(in);
    if (!in.Ok()) {
        error = "the saved run is damaged (" + in.Error() + ")";
        // Unlike a fault in the trial read, this one comes after the run values were set, so they
        // go back to their start before the caller is told.
        Global::ResetData();
        return false;
    }
    // The offset of the first unread byte: a body of 1000 bytes with 900 remaining puts the scene
    // at 100.
    std::size_t sceneAt = body->size() - in.Remaining();
    Engine* e = &engine;
    // Registered before LoadScene so that it belongs to that load; the objects can only be
    // restored into a scene that exists.
    engine.GetWorld().AfterNextSceneLoad([e, body, sceneAt, h, began, owed] {
        SnapshotReader scene(std::string_view(*body).substr(sceneAt));
        SceneSnapshot::Read(*e, scene);
        scene.ExpectEnd();
        if (!scene.Ok()) return GiveUp(*e, "the saved run is damaged (" + scene.Error() + ")");
        ResumeHud(*e, h.ClockSeconds);
        // Done only once the field is back, since it holds the coins owed. The count under
        // SinceSaveKey is left alone: until the next save, the old snapshot and that count still
        // give the same debt if the run is cut short again.
        RunCoins::Kept(owed);
        RunSummary::Resume(h.StartCoin, h.Kills);
        gRestoreMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        if (OnRestored) OnRestored();
    });
    engine.GetWorld().LoadScene(kRunScene);
    return true;
}

std::function<void()> RunSnapshot::OnRestored;

double RunSnapshot::LastRestoreMilliseconds() { return gRestoreMilliseconds; }

const std::string& RunSnapshot::LastRefusal() { return gLastRefusal; }

void RunSnapshot::ClearLastRefusal() { gLastRefusal.clear(); }

}  // namespace Brackenholt

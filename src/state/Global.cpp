/*
 * Holds the state of a run and the few values that outlive it as observable statics, and owns the
 * registry of game systems. AutoInit loads the stored values, then subscribes the write-backs,
 * then makes sure the registry exists. ResetData starts a run by plain assignment, which tells
 * subscribers, while ReadRunValues restores a saved run silently. The observables are defined
 * through Initially, which also records how ResetForTests puts them back.
 */
#include "state/Global.h"

#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "arena/EnemyGenerator.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoredValue.h"
#include "platform/ui/PanelManager.h"
#include "progression/AchievementSystem.h"
#include "progression/CoinUpgradeSystem.h"
#include "state/RunCoins.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Config.h"
#include "state/RunOutcome.h"
#include "state/SaveSystem.h"

namespace Brackenholt {

namespace {

// A function-local static exists from its first use, so the definitions below can add to it while
// static initialisation is still running.
std::vector<std::function<void()>>& InitialValueRestorers() {
    static std::vector<std::function<void()>> restorers;
    return restorers;
}

// Each static is defined with its initial value through this, so that the test reset
// knows every one of them without a second list to keep in step.
template <class T>
T Initially(ObservableValue<T>& value, std::type_identity_t<T> initial) {
    // Only a reference to value is captured, as the object is still being constructed from this
    // function's result; the lambda touches it later, in ResetForTests. T is deduced from the
    // observable alone, because type_identity_t keeps initial out of deduction, so a plain
    // constant simply converts.
    InitialValueRestorers().push_back([&value, initial] {
        value.ClearSubscribers();
        value.SetSilently(initial);
    });
    return initial;
}

std::unique_ptr<Global>& RegistryInstance() {
    static std::unique_ptr<Global> instance;
    return instance;
}

SystemRegistry* MainRegistry() { return &Global::Instance(); }

// The comma expression is there for its side effect: the provider is installed during static
// initialisation, and the bool only gives that a place to happen. The registry itself is not
// created until Instance is first called.
const bool gMainProviderInstalled = (SystemRegistry::SetMainProvider(&MainRegistry), true);

}  // namespace

// Each initialiser names the very value it defines, since Initially needs it as the target of the
// later reset.
ObservableValue<int> Global::HP{Initially(HP, 3)};
ObservableValue<int> Global::MaxHP{Initially(MaxHP, 3)};
ObservableValue<int> Global::Exp{Initially(Exp, 0)};
ObservableValue<int> Global::Coin{Initially(Coin, 0)};
ObservableValue<int> Global::Level{Initially(Level, 1)};
ObservableValue<int> Global::Difficulty{Initially(Difficulty, 0)};
ObservableValue<float> Global::CurrentSeconds{Initially(CurrentSeconds, 0.0f)};

ObservableValue<bool> Global::SimpleSwordUnlocked{Initially(SimpleSwordUnlocked, false)};
ObservableValue<float> Global::SimpleAbilityDamage{Initially(SimpleAbilityDamage, Config::InitSimpleSwordDamage)};
ObservableValue<float> Global::SimpleAbilityDuration{Initially(SimpleAbilityDuration, Config::InitSimpleSwordDuration)};
ObservableValue<int> Global::SimpleSwordCount{Initially(SimpleSwordCount, Config::InitSimpleSwordCount)};
ObservableValue<float> Global::SimpleSwordRange{Initially(SimpleSwordRange, Config::InitSimpleSwordRange)};

ObservableValue<bool> Global::BombUnlocked{Initially(BombUnlocked, false)};
ObservableValue<float> Global::BombDamage{Initially(BombDamage, Config::InitBombDamage)};
ObservableValue<float> Global::BombPercent{Initially(BombPercent, Config::InitBombPercent)};

ObservableValue<bool> Global::SimpleKnifeUnlocked{Initially(SimpleKnifeUnlocked, false)};
ObservableValue<float> Global::SimpleKnifeDamage{Initially(SimpleKnifeDamage, Config::InitSimpleKnifeDamage)};
ObservableValue<float> Global::SimpleKnifeDuration{Initially(SimpleKnifeDuration, Config::InitSimpleKnifeDuration)};
ObservableValue<int> Global::SimpleKnifeCount{Initially(SimpleKnifeCount, Config::InitSimpleKnifeCount)};
ObservableValue<int> Global::SimpleKnifeAttackCount{Initially(SimpleKnifeAttackCount, 1)};

ObservableValue<bool> Global::RotateSwordUnlocked{Initially(RotateSwordUnlocked, false)};
ObservableValue<float> Global::RotateSwordDamage{Initially(RotateSwordDamage, Config::InitRotateSwordDamage)};
ObservableValue<int> Global::RotateSwordCount{Initially(RotateSwordCount, Config::InitRotateSwordCount)};
ObservableValue<float> Global::RotateSwordSpeed{Initially(RotateSwordSpeed, Config::InitRotateSwordSpeed)};
ObservableValue<float> Global::RotateSwordRange{Initially(RotateSwordRange, Config::InitRotateSwordRange)};

ObservableValue<bool> Global::BasketBallUnlocked{Initially(BasketBallUnlocked, false)};
ObservableValue<float> Global::BasketBallDamage{Initially(BasketBallDamage, Config::InitBasketBallDamage)};
ObservableValue<float> Global::BasketBallSpeed{Initially(BasketBallSpeed, Config::InitBasketBallSpeed)};
ObservableValue<int> Global::BasketBallCount{Initially(BasketBallCount, Config::InitBasketBallCount)};

ObservableValue<float> Global::CriticalRate{Initially(CriticalRate, Config::InitCriticalRate)};
ObservableValue<float> Global::DamageRate{Initially(DamageRate, 1.0f)};
ObservableValue<int> Global::AdditionalFlyThingCount{Initially(AdditionalFlyThingCount, 0)};
ObservableValue<float> Global::MovementSpeedRate{Initially(MovementSpeedRate, 1.0f)};
ObservableValue<float> Global::CollectableArea{Initially(CollectableArea, Config::InitCollectableArea)};
ObservableValue<float> Global::AdditionalExpPercent{Initially(AdditionalExpPercent, 0.0f)};

ObservableValue<bool> Global::SuperKnife{Initially(SuperKnife, false)};
ObservableValue<bool> Global::SuperSword{Initially(SuperSword, false)};
ObservableValue<bool> Global::SuperRotateSword{Initially(SuperRotateSword, false)};
ObservableValue<bool> Global::SuperBomb{Initially(SuperBomb, false)};
ObservableValue<bool> Global::SuperBasketBall{Initially(SuperBasketBall, false)};

// Before start-up only; AutoInit replaces both with the stored values (defaults 0.4, 0.1).
ObservableValue<float> Global::ExpPercent{Initially(ExpPercent, 0.3f)};
ObservableValue<float> Global::CoinPercent{Initially(CoinPercent, 0.05f)};

int Global::DesignWidth = 1920;
int Global::DesignHeight = 1080;

// Null without a running engine or without a store service, so callers must test it.
KeyValueStore* Global::Store() { return Engine::HasCurrent() ? Engine::Current().Service<KeyValueStore>() : nullptr; }

namespace {
// While a value takes what the store already holds, its write-back would only write it again.
bool gTakingStored = false;

template <class T, class Write>
void WriteBack(ObservableValue<T>& value, Write write) {
    value.Register([write](T v) {
        if (auto* s = Global::Store(); s && !gTakingStored) write(*s, v);
    });
}

template <class T>
void TakeStored(ObservableValue<T>& value, T stored) {
    // The flag is up only around the assignment: other subscribers still hear of the new value,
    // while the one from WriteBack skips its write.
    gTakingStored = true;
    value = stored;
    gTakingStored = false;
}
}  // namespace

void Global::AddStored(ObservableValue<int>& value, const char* key, int delta) {
    KeyValueStore* store = Store();
    // The store does the adding and the value takes its result, so both agree without a second
    // write. Without a store the sum saturates instead of overflowing: 5 added to two below the
    // largest int stays at the largest int.
    TakeStored(value, store ? store->AddInt(key, delta, value.Value()) : KeyValueStore::SaturatingAdd(value.Value(), delta));
}

void Global::AddStored(ObservableValue<float>& value, const char* key, float delta) {
    KeyValueStore* store = Store();
    TakeStored(value,
               store ? store->AddFloat(key, delta, value.Value()) : KeyValueStore::SaturatingAdd(value.Value(), delta));
}

void Global::AutoInit() {
    if (auto* sound = Engine::Current().Service<SoundPlayer>()) sound->SetRepeatMode(true);
    ConfigureUi();

    // A value out of its range reads as absent: a MaxHP of 0 would divide the HP bar by
    // zero, a negative balance or a chance outside [0, 1] breaks the shop and the drops.
    KeyValueStore* store = Store();
    // Any difficulty is sound: one without a script of its own plays the authored one.
    Difficulty = store ? store->GetInt("Difficulty", 0) : 0;
    // A stored 0 lies below the minimum of 1 and gives the default 3; a stored 7 is kept.
    MaxHP = StoredValue::Int(store, "MaxHP", 3, 1, std::numeric_limits<int>::max());
    // Has to follow MaxHP, or HP would be filled to the maximum from before loading.
    HP = MaxHP.Value();
    Coin = StoredValue::Int(store, "coin", 0, 0, std::numeric_limits<int>::max());
    ExpPercent = StoredValue::Float(store, "ExpPercent", 0.4f, 0.0f, 1.0f);
    CoinPercent = StoredValue::Float(store, "CoinPercent", 0.1f, 0.0f, 1.0f);

    // Registered only now, so that loading the values above writes nothing back. The store
    // is looked up at each change: it belongs to the engine, not to these statics.
    WriteBack(Coin, [](KeyValueStore& s, int v) { s.SetInt("coin", v); });
    WriteBack(ExpPercent, [](KeyValueStore& s, float v) { s.SetFloat("ExpPercent", v); });
    WriteBack(CoinPercent, [](KeyValueStore& s, float v) { s.SetFloat("CoinPercent", v); });
    // HP has no write-back of its own: it is refilled from MaxHP here at start-up and again by
    // ResetData.
    WriteBack(MaxHP, [](KeyValueStore& s, int v) { s.SetInt("MaxHP", v); });
    WriteBack(Difficulty, [](KeyValueStore& s, int v) { s.SetInt("Difficulty", v); });

    // Creates the systems now unless something has asked for them earlier. It comes after the
    // loading, so that they find the stored values in place.
    Instance();
}

void Global::ConfigureUi() {
    if (auto* panels = Engine::Current().Service<PanelManager>())
        panels->SetReferenceResolution(static_cast<float>(DesignWidth), static_cast<float>(DesignHeight), 0.0f);
}

// Puts what belongs to a run back to its first value and leaves Coin, MaxHP, Difficulty,
// ExpPercent and CoinPercent as they are. A new run value needs a line here and an entry in
// RunValues, besides its definition; otherwise it would leak into the next run or be missing from
// a saved one.
void Global::ResetData() {
    // A raised MaxHP carries over: at 5 the run starts with 5 HP, not with 3.
    HP = MaxHP.Value();
    Exp = 0;
    Level = 1;
    CurrentSeconds = 0.0f;

    SimpleSwordUnlocked = false;
    SimpleAbilityDamage = Config::InitSimpleSwordDamage;
    SimpleAbilityDuration = Config::InitSimpleSwordDuration;
    SimpleSwordRange = Config::InitSimpleSwordRange;
    SimpleSwordCount = Config::InitSimpleSwordCount;

    BombPercent = Config::InitBombPercent;
    BombUnlocked = false;
    BombDamage = Config::InitBombDamage;

    SimpleKnifeUnlocked = false;
    SimpleKnifeDamage = Config::InitSimpleKnifeDamage;
    SimpleKnifeDuration = Config::InitSimpleKnifeDuration;
    SimpleKnifeCount = Config::InitSimpleKnifeCount;
    SimpleKnifeAttackCount = 1;

    RotateSwordUnlocked = false;
    RotateSwordDamage = Config::InitRotateSwordDamage;
    RotateSwordCount = Config::InitRotateSwordCount;
    RotateSwordSpeed = Config::InitRotateSwordSpeed;
    RotateSwordRange = Config::InitRotateSwordRange;

    BasketBallUnlocked = false;
    BasketBallDamage = Config::InitBasketBallDamage;
    BasketBallCount = Config::InitBasketBallCount;
    BasketBallSpeed = Config::InitBasketBallSpeed;

    CriticalRate = Config::InitCriticalRate;
    DamageRate = 1.0f;
    AdditionalFlyThingCount = 0;
    MovementSpeedRate = 1.0f;
    CollectableArea = Config::InitCollectableArea;
    AdditionalExpPercent = 0.0f;

    // The pair table of ExpUpgradeSystem points at these flags, so they are off before its
    // catalogue is rebuilt below.
    SuperKnife = false;
    SuperBomb = false;
    SuperRotateSword = false;
    SuperSword = false;
    SuperBasketBall = false;

    EnemyGenerator::EnemyCount = 0;
    RunOutcome::Begin();
    RunCoins::Reset();

    // Comes last, so that the fresh catalogue is built over values already at their start.
    if (auto* upgrades = System<ExpUpgradeSystem>()) upgrades->ResetData();
}

namespace {

// Every value a run changes, in a fixed order: the saved run's layout.
struct RunValueTable {
    std::vector<ObservableValue<int>*> Ints;
    std::vector<ObservableValue<float>*> Floats;
    std::vector<ObservableValue<bool>*> Flags;
};

// The table holds pointers, so it is built once and still reads current values. WriteRunValues
// writes neither names nor counts, so position alone identifies a value in a saved run: moving,
// adding or removing an entry changes the layout. Level must keep index 2, which ReadRunValues
// singles out for its minimum of 1.
const RunValueTable& RunValues() {
    static const RunValueTable table{
        {&Global::HP, &Global::Exp, &Global::Level, &Global::SimpleSwordCount, &Global::SimpleKnifeCount,
         &Global::SimpleKnifeAttackCount, &Global::RotateSwordCount, &Global::BasketBallCount,
         &Global::AdditionalFlyThingCount},
        {&Global::CurrentSeconds, &Global::SimpleAbilityDamage, &Global::SimpleAbilityDuration,
         &Global::SimpleSwordRange, &Global::BombDamage, &Global::BombPercent, &Global::SimpleKnifeDamage,
         &Global::SimpleKnifeDuration, &Global::RotateSwordDamage, &Global::RotateSwordSpeed,
         &Global::RotateSwordRange, &Global::BasketBallDamage, &Global::BasketBallSpeed, &Global::CriticalRate,
         &Global::DamageRate, &Global::MovementSpeedRate, &Global::CollectableArea, &Global::AdditionalExpPercent},
        {&Global::SimpleSwordUnlocked, &Global::BombUnlocked, &Global::SimpleKnifeUnlocked,
         &Global::RotateSwordUnlocked, &Global::BasketBallUnlocked, &Global::SuperKnife, &Global::SuperSword,
         &Global::SuperRotateSword, &Global::SuperBomb, &Global::SuperBasketBall}};
    return table;
}

}  // namespace

// Writes all ints, then all floats, then all flags; ReadRunValues must take them in the same
// order.
void Global::WriteRunValues(SnapshotWriter& out) {
    const RunValueTable& t = RunValues();
    for (auto* v : t.Ints) out.I32(v->Value());
    for (auto* v : t.Floats) out.F32(v->Value());
    for (auto* v : t.Flags) out.Bool(v->Value());
}

// Works in two passes: everything is read into local lists first and assigned only when the whole
// read succeeded, so a damaged or short save leaves the present values untouched instead of half
// replaced.
void Global::ReadRunValues(SnapshotReader& in) {
    const RunValueTable& t = RunValues();
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<bool> flags;
    // None of them is negative, and a level starts at 1; anything else is not a saved run.
    for (std::size_t i = 0; i < t.Ints.size(); ++i) ints.push_back(in.IntIn(i == 2 ? 1 : 0, 0x7fffffff));
    for (std::size_t i = 0; i < t.Floats.size(); ++i) floats.push_back(in.F32());
    for (std::size_t i = 0; i < t.Flags.size(); ++i) flags.push_back(in.Bool());
    if (!in.Ok()) return;
    // Set silently, so that restoring a run does not set off what subscribers do when a value
    // changes in play.
    for (std::size_t i = 0; i < ints.size(); ++i) t.Ints[i]->SetSilently(ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) t.Floats[i]->SetSilently(floats[i]);
    for (std::size_t i = 0; i < flags.size(); ++i) t.Flags[i]->SetSilently(flags[i]);
}

// Grows by 5 with each level: 5 at level 1, 10 at level 2, 50 at level 10.
int Global::ExpToNextLevel() { return Level.Value() * 5; }

Global& Global::Instance() {
    auto& instance = RegistryInstance();
    if (!instance) {
        // Set before initialising: the systems' OnInit look each other up through here.
        instance.reset(new Global());
        instance->Initialise();
    }
    return *instance;
}

// The registry takes ownership of each system. A system has to be added here before a lookup such
// as the one in ResetData can find it.
void Global::Init() {
    RegisterSystem(std::make_unique<SaveSystem>());
    RegisterSystem(std::make_unique<CoinUpgradeSystem>());
    RegisterSystem(std::make_unique<ExpUpgradeSystem>());
    RegisterSystem(std::make_unique<AchievementSystem>());
}

// Brings the statics back to their state before start-up. Clearing subscribers removes the
// write-backs too, so a test that wants changes stored must run AutoInit again, and ExpPercent is
// back at 0.3 rather than the 0.4 that AutoInit uses as default.
void Global::ResetForTests() {
    RegistryInstance().reset();
    for (auto& restore : InitialValueRestorers()) restore();
    DesignWidth = 1920;
    DesignHeight = 1080;
    // EnemyCount does not go through Initially here, so the restorers above do not cover it; the
    // same holds for the statics that follow.
    EnemyGenerator::EnemyCount.ClearSubscribers();
    EnemyGenerator::EnemyCount.SetSilently(0);
    ExpUpgradeSystem::AllUnlockedFinish = false;
    RunOutcome::Begin();
    CoinUpgradeSystem::OnCoinUpgradeSystemChanged.ClearSubscribers();
    AchievementSystem::OnAchievementUnlocked.ClearSubscribers();
    // Static initialisation does not run a second time, so a provider that a test put in place has
    // to be replaced by hand.
    SystemRegistry::SetMainProvider(&MainRegistry);
    (void)gMainProviderInstalled;
}

}  // namespace Brackenholt

#include "state/RunCoins.h"

#include <algorithm>

#include "platform/store/KeyValueStore.h"
#include "state/Global.h"

namespace Brackenholt {

int RunCoins::sCredit = 0;
bool RunCoins::sKept = false;

void RunCoins::Earn(int amount) {
    int owed = std::clamp(sCredit, 0, std::max(amount, 0));
    sCredit -= owed;
    amount -= owed;
    if (amount <= 0) return;
    KeyValueStore* store = Global::Store();
    // One commit: a kill between the coins and their count would let a continued run add them again.
    KeyValueStore::Batch batch(store);
    Global::AddStored(Global::Coin, "coin", amount);
    if (store && sKept) store->AddInt(SinceSaveKey, amount, 0);
}

int RunCoins::Credit() { return sCredit; }

void RunCoins::Reset() {
    sCredit = 0;
    sKept = false;
}

void RunCoins::Dropped() { sKept = false; }

void RunCoins::Kept(int credit) {
    sCredit = std::max(credit, 0);
    sKept = true;
}

}  // namespace Brackenholt

#pragma once
// Private to the engine layer: the signals are built on it; game code reaches it only through
// Signal.h and ObservableValue.h.
#if !defined(BRACKENHOLT_ENGINE_INTERNAL) && !defined(BRACKENHOLT_INCLUDING_LISTENER_LIST)
#error "platform/core/ListenerList.h is private to the engine layer (src/platform)"
#endif
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/core/Subscription.h"

namespace Brackenholt {

/// An ordered list of callbacks that survives changes made while it is being called:
/// a listener cancelled during a pass is not called afterwards in it, one added during a
/// pass is not called in it, and nested passes (a listener that triggers again) are fine.
template <class... Args>
class ListenerList final : public ListenerOwner, public std::enable_shared_from_this<ListenerList<Args...>> {
public:
    using Callback = std::function<void(Args...)>;

    std::uint64_t Add(Callback cb) {
        std::uint64_t id = ++mNextId;
        mEntries.push_back(Entry{id, std::move(cb), true});
        return id;
    }

    void Cancel(std::uint64_t id) override {
        Entry* e = FindIn(*this, id);
        if (!e || !e->Alive) return;
        e->Alive = false;
        ++mDead;
        if (mDepth == 0) CompactIfSparse();
    }

    bool IsListening(std::uint64_t id) const override {
        const Entry* e = FindIn(*this, id);
        return e && e->Alive;
    }

    /// Cancels every listener (tests and tools that start over); safe during a pass.
    void CancelAll() {
        for (auto& e : mEntries) e.Alive = false;
        mDead = mEntries.size();
        if (mDepth == 0) CompactIfSparse();
    }

    void Invoke(Args... args) {
        // Listeners may add entries while they run; a deque keeps the running one in place,
        // and entries are only erased once no pass is running.
        std::size_t count = mEntries.size();
        ++mDepth;
        for (std::size_t i = 0; i < count; ++i) {
            if (mEntries[i].Alive) mEntries[i].Fn(args...);
        }
        --mDepth;
        if (mDepth == 0) CompactIfSparse();
    }

    std::size_t Count() const { return mEntries.size() - mDead; }

    Subscription MakeSubscription(std::uint64_t id) {
        return Subscription(std::weak_ptr<ListenerOwner>(this->shared_from_this()), id);
    }

private:
    struct Entry {
        std::uint64_t Id;
        Callback Fn;
        bool Alive;
    };

    // Ids only grow and erasing keeps the order, so the entries stay sorted by id.
    template <class Self>
    static auto* FindIn(Self& self, std::uint64_t id) {
        auto it = std::lower_bound(self.mEntries.begin(), self.mEntries.end(), id,
                                   [](const Entry& e, std::uint64_t value) { return e.Id < value; });
        return (it != self.mEntries.end() && it->Id == id) ? &*it : nullptr;
    }

    // Dead entries are dropped once they are half the list: cancelling many listeners one by
    // one must not cost a pass over the list each.
    void CompactIfSparse() {
        if (mDead == 0 || mDead * 2 < mEntries.size()) return;
        std::erase_if(mEntries, [](const Entry& e) { return !e.Alive; });
        mDead = 0;
    }

    std::deque<Entry> mEntries;
    std::uint64_t mNextId = 0;
    int mDepth = 0;
    std::size_t mDead = 0;
};

}  // namespace Brackenholt

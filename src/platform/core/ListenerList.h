#pragma once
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
        for (auto& e : mEntries) {
            if (e.Id == id) {
                e.Alive = false;
                mHasDead = true;
                break;
            }
        }
        if (mDepth == 0) Compact();
    }

    bool IsListening(std::uint64_t id) const override {
        for (auto& e : mEntries)
            if (e.Id == id) return e.Alive;
        return false;
    }

    /// Cancels every listener (tests and tools that start over); safe during a pass.
    void CancelAll() {
        for (auto& e : mEntries) e.Alive = false;
        mHasDead = !mEntries.empty();
        if (mDepth == 0) Compact();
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
        if (mDepth == 0 && mHasDead) Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : mEntries) n += e.Alive ? 1 : 0;
        return n;
    }

    Subscription MakeSubscription(std::uint64_t id) {
        return Subscription(std::weak_ptr<ListenerOwner>(this->shared_from_this()), id);
    }

private:
    struct Entry {
        std::uint64_t Id;
        Callback Fn;
        bool Alive;
    };

    void Compact() {
        std::erase_if(mEntries, [](const Entry& e) { return !e.Alive; });
        mHasDead = false;
    }

    std::deque<Entry> mEntries;
    std::uint64_t mNextId = 0;
    int mDepth = 0;
    bool mHasDead = false;
};

}  // namespace Brackenholt

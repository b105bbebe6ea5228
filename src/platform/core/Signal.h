#pragma once
#include <memory>

#define BRACKENHOLT_INCLUDING_LISTENER_LIST  // the one way in from outside the engine
#include "platform/core/ListenerList.h"
#undef BRACKENHOLT_INCLUDING_LISTENER_LIST

namespace Brackenholt {

/// A list of subscribers called in subscription order when triggered. The list is made on
/// the first subscription: most signals (one per collider) never get a subscriber.
template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Subscription Subscribe(std::function<void(Args...)> fn) {
        if (!mList) mList = std::make_shared<ListenerList<Args...>>();
        return mList->MakeSubscription(mList->Add(std::move(fn)));
    }
    void Trigger(Args... args) {
        if (!mList) return;
        auto keep = mList;  // a subscriber may destroy what owns this signal
        keep->Invoke(args...);
    }
    std::size_t SubscriberCount() const { return mList ? mList->Count() : 0; }
    /// Drops every subscriber (for resetting tests and tools).
    void ClearSubscribers() {
        if (mList) mList->CancelAll();
    }

private:
    std::shared_ptr<ListenerList<Args...>> mList;
};

}  // namespace Brackenholt

#pragma once
#include <memory>

#include "platform/core/ListenerList.h"

namespace Brackenholt {

/// A list of subscribers called in subscription order when triggered.
template <class... Args>
class Signal {
public:
    Signal() : mList(std::make_shared<ListenerList<Args...>>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Subscription Subscribe(std::function<void(Args...)> fn) {
        return mList->MakeSubscription(mList->Add(std::move(fn)));
    }
    void Trigger(Args... args) { mList->Invoke(args...); }
    std::size_t SubscriberCount() const { return mList->Count(); }
    /// Drops every subscriber (for resetting tests and tools).
    void ClearSubscribers() { mList->CancelAll(); }

private:
    std::shared_ptr<ListenerList<Args...>> mList;
};

}  // namespace Brackenholt

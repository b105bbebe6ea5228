#pragma once
#include <functional>
#include <memory>

#define BRACKENHOLT_INCLUDING_LISTENER_LIST  // the one way in from outside the engine
#include "platform/core/ListenerList.h"
#undef BRACKENHOLT_INCLUDING_LISTENER_LIST

namespace Brackenholt {

/// A value that tells its subscribers when it changes. Assigning an equal value (exact
/// comparison) does nothing; otherwise subscribers are called in order inside the
/// assignment. A subscriber that assigns again starts a nested pass, after which the outer
/// pass goes on with the outer value.
template <class T>
class ObservableValue {
public:
    explicit ObservableValue(T initial = T{}) : mValue(initial), mList(std::make_shared<ListenerList<T>>()) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;

    const T& Value() const { return mValue; }
    operator const T&() const { return mValue; }

    void Set(T value) {
        if (value == mValue) return;
        mValue = value;
        mList->Invoke(value);
    }
    ObservableValue& operator=(T value) {
        Set(value);
        return *this;
    }
    /// Stores the value without notifying anyone (for resetting tests and tools).
    void SetSilently(T value) { mValue = value; }

    Subscription Register(std::function<void(T)> fn) { return mList->MakeSubscription(mList->Add(std::move(fn))); }
    /// Calls the subscriber at once with the current value, then subscribes it.
    Subscription RegisterWithInitValue(std::function<void(T)> fn) {
        fn(mValue);
        return Register(std::move(fn));
    }
    std::size_t SubscriberCount() const { return mList->Count(); }
    /// Drops every subscriber (for resetting tests and tools).
    void ClearSubscribers() { mList->CancelAll(); }

private:
    T mValue;
    std::shared_ptr<ListenerList<T>> mList;
};

/// One notification for a change of either value, with both current values.
template <class A, class B>
Subscription CombineLatest(ObservableValue<A>& a, ObservableValue<B>& b, std::function<void(A, B)> fn) {
    auto shared = std::make_shared<std::function<void(A, B)>>(std::move(fn));
    Subscription sub = a.Register([shared, &b](A va) { (*shared)(va, b.Value()); });
    sub.Join(b.Register([shared, &a](B vb) { (*shared)(a.Value(), vb); }));
    return sub;
}

}  // namespace Brackenholt

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace Brackenholt {

class GameObject;

/// What a subscription points at: something that can drop one listener by id.
class ListenerOwner {
public:
    virtual ~ListenerOwner() = default;
    virtual void Cancel(std::uint64_t id) = 0;
    /// Whether the listener is still subscribed (owners that cannot tell say yes).
    virtual bool IsListening(std::uint64_t /*id*/) const { return true; }
};

/// The handle returned by every subscription. It does not cancel when it goes away; call
/// Cancel, bind it to a scene object, or keep it in a ScopedSubscription.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ListenerOwner> owner, std::uint64_t id);

    /// Ends the subscription; the listener is not called again, even later in a pass
    /// that is running now. Safe to call twice or after the source is gone.
    void Cancel();
    /// Ends the subscription when the object is destroyed (at the moment Destroy is called).
    Subscription& BindTo(GameObject& object);
    /// False once cancelled here or through a copy (a bound object's destruction included).
    bool IsActive() const;
    /// Adds another subscription that ends with this one (used for combined values).
    void Join(Subscription other);

private:
    struct Link {
        std::weak_ptr<ListenerOwner> Owner;
        std::uint64_t Id = 0;
    };
    std::vector<Link> mLinks;
};

/// Cancels its subscription when it is destroyed or reassigned.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Subscription s) : mSub(std::move(s)) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : mSub(std::move(o.mSub)) { o.mSub = {}; }
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            mSub.Cancel();
            mSub = std::move(o.mSub);
            o.mSub = {};
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { mSub.Cancel(); }
    void Cancel() { mSub.Cancel(); }

private:
    Subscription mSub;
};

}  // namespace Brackenholt

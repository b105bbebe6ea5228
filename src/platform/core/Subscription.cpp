/*
 * Works through a list of links, each a weak owner and a listener id, so a subscription does not
 * keep its source alive.
 */
#include "platform/core/Subscription.h"

#include "platform/core/GameObject.h"

namespace Brackenholt {

Subscription::Subscription(std::weak_ptr<ListenerOwner> owner, std::uint64_t id) {
    mLinks.push_back(Link{std::move(owner), id});
}

void Subscription::Cancel() {
    for (auto& link : mLinks) {
        if (auto owner = link.Owner.lock()) owner->Cancel(link.Id);
        link.Owner.reset();
    }
}

Subscription& Subscription::BindTo(GameObject& object) {
    object.BindSubscription(*this);
    return *this;
}

bool Subscription::IsActive() const {
    // One listening link is enough, so a joined subscription stays active until each of its parts
    // has ended.
    for (auto& link : mLinks) {
        auto owner = link.Owner.lock();
        if (owner && owner->IsListening(link.Id)) return true;
    }
    return false;
}

void Subscription::Join(Subscription other) {
    for (auto& link : other.mLinks) mLinks.push_back(std::move(link));
}

}  // namespace Brackenholt

#pragma once
// Notification<Args...>: one kind of SDK notification and the handlers subscribed to it.
// A handler is an (object, member function) pair, so the same pair unsubscribes it again;
// subscribing a pair twice makes it run twice, and each Unsubscribe removes the most recent
// subscription of the pair. The SDK raises notifications from its per-frame step only.
//
// The object is a ConnectionOwner: its handlers go with it, unsubscribed or not (see
// Event.h). Handlers may subscribe or
// unsubscribe while a notification is being raised: the raise works on a snapshot and
// skips handlers removed meanwhile. A handler that throws is logged as an unhandled error
// and the others still run.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/base/Event.h"

namespace platform::adsdk {

using SubscriptionId = ListenerId;

template <class... Args>
class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  template <class C, class M>
  void Subscribe(C* target, M method) {
    handlers_.AddListener(target, method);
  }
  template <class C, class M>
  void Unsubscribe(C* target, M method) {
    handlers_.RemoveLastListener(target, method);
  }
  // Any callable; unsubscribe it with the returned id.
  SubscriptionId Subscribe(std::function<void(const Args&...)> handler) { return handlers_.AddListener(std::move(handler)); }
  void Unsubscribe(SubscriptionId id) { handlers_.RemoveListener(id); }

  std::size_t HandlerCount() const noexcept { return handlers_.ListenerCount(); }

  // Calls every handler now, in subscription order. The SDK's step delivers through this;
  // tests call it directly to fire a notification without any timing.
  void Raise(const Args&... args) const { handlers_.Invoke(args...); }

 private:
  Event<const Args&...> handlers_;
};

}  // namespace platform::adsdk

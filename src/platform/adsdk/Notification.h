#pragma once
// Notification<Args...>: one kind of SDK notification and the handlers subscribed to it.
// A handler is an (object, member function) pair, so the same pair unsubscribes it again;
// subscribing a pair twice makes it run twice, and each Unsubscribe removes the most recent
// subscription of the pair. The SDK raises notifications from its per-frame step only.
//
// The object must unsubscribe before it is destroyed. Handlers may subscribe or
// unsubscribe while a notification is being raised: the raise works on a snapshot and
// skips handlers removed meanwhile. A handler that throws is logged as an unhandled error
// and the others still run.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace platform::adsdk {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  template <class C, class M>
  void Subscribe(C* target, M method) {
    Add(Key(target, method), [target, method](const Args&... args) { (target->*method)(args...); });
  }
  template <class C, class M>
  void Unsubscribe(C* target, M method) {
    const std::string key = Key(target, method);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
      if ((*it)->key == key) {
        (*it)->removed = true;
        handlers_.erase(std::next(it).base());
        return;
      }
  }
  // Any callable; unsubscribe it with the returned id.
  SubscriptionId Subscribe(std::function<void(const Args&...)> handler) { return Add({}, std::move(handler)); }
  void Unsubscribe(SubscriptionId id) {
    std::erase_if(handlers_, [id](const std::shared_ptr<Entry>& entry) {
      if (entry->id != id) return false;
      entry->removed = true;
      return true;
    });
  }

  std::size_t HandlerCount() const noexcept { return handlers_.size(); }

  // Calls every handler now, in subscription order. The SDK's step delivers through this;
  // tests call it directly to fire a notification without any timing.
  void Raise(const Args&... args) const {
    auto snapshot = handlers_;
    for (const auto& entry : snapshot) {
      if (entry->removed) continue;
      try {
        entry->call(args...);
      } catch (...) {
        log::UnhandledCurrent();
      }
    }
  }

 private:
  struct Entry {
    SubscriptionId id = 0;
    std::string key;  // object address and member pointer bytes; empty for plain callables
    std::function<void(const Args&...)> call;
    bool removed = false;
  };

  template <class C, class M>
  static std::string Key(C* target, M method) {
    std::string key(sizeof(const void*) + sizeof(method), '\0');
    const void* address = target;
    std::memcpy(key.data(), &address, sizeof(address));
    std::memcpy(key.data() + sizeof(address), &method, sizeof(method));
    return key;
  }
  SubscriptionId Add(std::string key, std::function<void(const Args&...)> call) {
    auto entry = std::make_shared<Entry>();
    entry->id = ++nextId_;
    entry->key = std::move(key);
    entry->call = std::move(call);
    handlers_.push_back(std::move(entry));
    return nextId_;
  }

  std::vector<std::shared_ptr<Entry>> handlers_;
  SubscriptionId nextId_ = 0;
};

}  // namespace platform::adsdk

#pragma once
// Event<Args...>: a list of listeners called in the order they were added. A listener
// that throws is logged as an unhandled error and the others still run. Listeners may
// add or remove listeners while the event is being invoked: the invocation works on a
// snapshot and skips listeners removed meanwhile.
//
// A listener added as (object, member function) is tied to the object: the object must be
// a ConnectionOwner, which keeps the connection, so the listener goes when the object does
// even when nothing removes it. RemoveListener with the same pair removes it sooner.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/base/ListenerKey.h"
#include "platform/base/Log.h"

namespace platform {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // Adds a listener bound to `target` and `method`; remove it with the same pair.
  template <class C, class M>
  void AddListener(C* target, M method) {
    static_assert(std::is_base_of_v<ConnectionOwner, C>,
                  "a member-function listener's object must be a ConnectionOwner, which keeps its connections");
    target->KeepConnection(Connection(Add(ListenerKey(target, method), [target, method](Args... args) {
      (target->*method)(args...);
    })));
  }
  template <class C, class M>
  void RemoveListener(C* target, M method) {
    const ListenerKey key(target, method);
    std::erase_if(listeners_, [&](const std::shared_ptr<Entry>& entry) { return entry->key.Matches(key) && Remove(*entry); });
  }
  // Removes only the most recently added listener of this pair, as a delegate would.
  template <class C, class M>
  void RemoveLastListener(C* target, M method) {
    const ListenerKey key(target, method);
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
      if (!(*it)->removed && (*it)->key.Matches(key)) {
        Remove(**it);
        listeners_.erase(std::next(it).base());
        return;
      }
  }
  // Adds any callable; remove it with the returned id.
  ListenerId AddListener(std::function<void(Args...)> listener) {
    Add({}, std::move(listener));
    return nextId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [&](const std::shared_ptr<Entry>& entry) { return entry->id == id && Remove(*entry); });
  }
  void RemoveAllListeners() {
    for (auto& entry : listeners_) Remove(*entry);
    listeners_.clear();
  }
  std::size_t ListenerCount() const noexcept {
    Prune();
    return listeners_.size();
  }
  bool HasListeners() const noexcept { return ListenerCount() != 0; }

  void Invoke(Args... args) const {
    Prune();
    auto snapshot = listeners_;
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
  struct Entry final : detail::ListenerLink {
    ListenerId id = 0;
    ListenerKey key;  // the object and member function; matches nothing for plain callables
    std::function<void(Args...)> call;
  };

  std::weak_ptr<detail::ListenerLink> Add(ListenerKey key, std::function<void(Args...)> call) {
    Prune();
    auto entry = std::make_shared<Entry>();
    entry->id = ++nextId_;
    entry->key = std::move(key);
    entry->call = std::move(call);
    listeners_.push_back(entry);
    return entry;
  }
  static bool Remove(Entry& entry) noexcept {
    entry.removed = true;
    return true;
  }
  // Drops the listeners whose connections were disconnected.
  void Prune() const noexcept {
    std::erase_if(listeners_, [](const std::shared_ptr<Entry>& entry) { return entry->removed; });
  }

  mutable std::vector<std::shared_ptr<Entry>> listeners_;
  ListenerId nextId_ = 0;
};

}  // namespace platform

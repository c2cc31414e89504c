#pragma once
// Event<Args...>: a list of listeners called in the order they were added. A listener
// that throws is logged as an unhandled error and the others still run. Listeners may
// add or remove listeners while the event is being invoked: the invocation works on a
// snapshot and skips listeners removed meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    Add(ListenerKey(target, method), [target, method](Args... args) { (target->*method)(args...); });
  }
  template <class C, class M>
  void RemoveListener(C* target, M method) {
    RemoveKey(ListenerKey(target, method));
  }
  // Removes only the most recently added listener of this pair, as a delegate would.
  template <class C, class M>
  void RemoveLastListener(C* target, M method) {
    const std::string key = ListenerKey(target, method);
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
      if ((*it)->key == key) {
        (*it)->removed = true;
        listeners_.erase(std::next(it).base());
        return;
      }
  }
  // Adds any callable; remove it with the returned id.
  ListenerId AddListener(std::function<void(Args...)> listener) { return Add({}, std::move(listener)); }
  void RemoveListener(ListenerId id) {
    for (auto& entry : listeners_)
      if (entry->id == id) {
        entry->removed = true;
        std::erase(listeners_, std::shared_ptr<Entry>(entry));
        return;
      }
  }
  void RemoveAllListeners() {
    for (auto& entry : listeners_) entry->removed = true;
    listeners_.clear();
  }
  std::size_t ListenerCount() const noexcept { return listeners_.size(); }
  bool HasListeners() const noexcept { return !listeners_.empty(); }

  void Invoke(Args... args) const {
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
  struct Entry {
    ListenerId id = 0;
    std::string key;  // target address and member pointer bytes; empty for plain callables
    std::function<void(Args...)> call;
    bool removed = false;
  };

  ListenerId Add(std::string key, std::function<void(Args...)> call) {
    auto entry = std::make_shared<Entry>();
    entry->id = ++nextId_;
    entry->key = std::move(key);
    entry->call = std::move(call);
    listeners_.push_back(std::move(entry));
    return nextId_;
  }
  // Removes every listener added with this key.
  void RemoveKey(const std::string& key) {
    std::erase_if(listeners_, [&](const std::shared_ptr<Entry>& entry) {
      if (entry->key != key) return false;
      entry->removed = true;
      return true;
    });
  }

  std::vector<std::shared_ptr<Entry>> listeners_;
  ListenerId nextId_ = 0;
};

}  // namespace platform

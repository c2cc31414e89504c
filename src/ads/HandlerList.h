#pragma once
// HandlerList: a copyable list of handlers without arguments, the value type of the
// mediation controller's callback properties. Adding or removing a handler makes a changed
// list that the owner stores back. Handlers added as (object, member function) are removed
// by the same pair; a removal takes out the most recently added match and ignores a pair
// that was never added. Invoke calls the handlers in the order added, over the list as it
// was when the call began; an error from a handler goes to the caller.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/base/ListenerKey.h"

namespace Quennet::Ads {

class HandlerList {
 public:
  template <class C>
  void Add(C* target, void (C::*method)()) {
    entries_.push_back({platform::ListenerKey(target, method), [target, method] { (target->*method)(); }});
  }
  template <class C>
  void Remove(C* target, void (C::*method)()) {
    const platform::ListenerKey key(target, method);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->key.Matches(key)) {
        entries_.erase(std::next(it).base());
        return;
      }
  }
  // A handler that cannot be removed by key.
  void Add(std::function<void()> handler) { entries_.push_back({{}, std::move(handler)}); }

  bool IsEmpty() const noexcept { return entries_.empty(); }
  std::size_t Count() const noexcept { return entries_.size(); }

  void Invoke() const {
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) entry.call();
  }

 private:
  struct Entry {
    platform::ListenerKey key;  // the object and member function; matches nothing for plain handlers
    std::function<void()> call;
  };


  std::vector<Entry> entries_;
};

}  // namespace Quennet::Ads

#pragma once
// HandlerList: a copyable list of handlers without arguments, the value type of the
// mediation controller's callback properties. Adding or removing a handler makes a changed
// list that the owner stores back. Handlers added as (object, member function) are removed
// by the same pair; a removal takes out the most recently added match and ignores a pair
// that was never added. Invoke calls the handlers in the order added, over the list as it
// was when the call began; an error from a handler goes to the caller.
//
// A handler added as (object, member function) is tied to the object, which must be a
// ConnectionOwner: the object keeps the handler's connection, so once the object has gone
// the handler is never called again, from this list or any copy of it (a copy shares its
// handlers), even when nothing removed it, and also when it goes during an Invoke.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/base/ListenerKey.h"

namespace Quennet::Ads {

class HandlerList {
 public:
  template <class C>
  void Add(C* target, void (C::*method)()) {
    static_assert(std::is_base_of_v<platform::ConnectionOwner, C>,
                  "a member-function handler's object must be a ConnectionOwner, which keeps its connections");
    auto handler = std::make_shared<Handler>(platform::ListenerKey(target, method), [target, method] {
      (target->*method)();
    });
    target->KeepConnection(platform::Connection(handler));
    handlers_.push_back(std::move(handler));
  }
  template <class C>
  void Remove(C* target, void (C::*method)()) {
    const platform::ListenerKey key(target, method);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
      if (!(*it)->removed && (*it)->key.Matches(key)) {
        handlers_.erase(std::next(it).base());
        return;
      }
  }
  // A handler that cannot be removed by key.
  void Add(std::function<void()> call) {
    handlers_.push_back(std::make_shared<Handler>(platform::ListenerKey(), std::move(call)));
  }

  bool IsEmpty() const noexcept { return Count() == 0; }
  // The handlers that would be called: not those whose object has gone.
  std::size_t Count() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(handlers_.begin(), handlers_.end(), [](const auto& handler) { return !handler->removed; }));
  }

  void Invoke() const {
    const auto snapshot = handlers_;
    for (const auto& handler : snapshot)
      if (!handler->removed) handler->call();
  }

 private:
  // Shared by the copies of a list; marked removed when its object's connection goes.
  struct Handler final : platform::detail::ListenerLink {
    Handler(platform::ListenerKey k, std::function<void()> c) : key(std::move(k)), call(std::move(c)) {}
    platform::ListenerKey key;  // the object and member function; matches nothing for plain handlers
    std::function<void()> call;
  };

  std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace Quennet::Ads

#pragma once
// PerEngine<T, Owner>: a static member whose value is a state of the engine context the
// calling thread sees (EngineContext), so each engine keeps its own and a nested engine
// starts from a copy of the enclosing one's. `Owner` tells apart two statics of one type.
#include <utility>

#include "platform/base/EngineContext.h"

namespace platform {

template <class T, class Owner>
class PerEngine {
 public:
  T& Get() const { return EngineContext::OfThisThread().State<Slot>().value; }
  T& operator*() const { return Get(); }
  T* operator->() const { return &Get(); }
  PerEngine& operator=(T value) {
    Get() = std::move(value);
    return *this;
  }

 private:
  struct Slot {
    T value{};
  };
};

}  // namespace platform

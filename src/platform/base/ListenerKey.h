#pragma once
// ListenerKey: identifies a listener by its object and member function, so that the same
// pair can remove it again.
#include <cstring>
#include <string>

namespace platform {

template <class C, class M>
std::string ListenerKey(C* target, M method) {
  std::string key(sizeof(const void*) + sizeof(method), '\0');
  const void* address = target;
  std::memcpy(key.data(), &address, sizeof(address));
  std::memcpy(key.data() + sizeof(address), &method, sizeof(method));
  return key;
}

}  // namespace platform

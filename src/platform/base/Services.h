#pragma once
// Services: the objects one engine owns for the rest of the platform (its picture cache,
// its ad network), at most one of each type. They are destroyed with the engine, after
// its scenes, forgotten tasks and worker jobs, newest first. Finding or adding one is safe
// from the engine's worker threads; what a service does from there is its own contract.
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

class Services {
 public:
  Services() = default;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  ~Services() { Clear(); }

  // The service of type T, or null.
  template <class T>
  T* Find() const {
    std::lock_guard lock(mutex_);
    return FindLocked<T>();
  }
  // The service of type T, made by `make()` (a std::shared_ptr<T>) when there is none yet.
  template <class T, class Make>
  T& GetOrAdd(Make&& make) {
    std::lock_guard lock(mutex_);
    if (T* found = FindLocked<T>()) return *found;
    std::shared_ptr<T> made = std::forward<Make>(make)();
    T& service = *made;
    entries_.push_back({typeid(T), std::move(made)});
    return service;
  }
  // Destroys every service, newest first.
  void Clear() noexcept {
    std::vector<Entry> entries;
    {
      std::lock_guard lock(mutex_);
      entries.swap(entries_);
    }
    while (!entries.empty()) entries.pop_back();
  }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> object;
  };
  template <class T>
  T* FindLocked() const {
    for (const Entry& entry : entries_)
      if (entry.type == typeid(T)) return static_cast<T*>(entry.object.get());
    return nullptr;
  }

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace platform

#pragma once
// Connection: the link from one listener to the event it listens to. Move-only. The
// listener is removed when its connection is disconnected or goes; a connection that
// outlives its event does nothing.
//
// ConnectionOwner: an object whose member functions listen to events. The connections that
// Event::AddListener(target, method) makes are kept by the target, so its listeners go with
// it and an event never calls into an object that has gone. (A Component lets them go as it
// is destroyed, before its memory is freed.)
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
struct ListenerLink {
  virtual ~ListenerLink() = default;
  // Marks the listener removed; its event skips it and drops it on its next use.
  bool removed = false;
};
}  // namespace detail

class [[nodiscard]] Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::ListenerLink> link) noexcept : link_(std::move(link)) {}
  Connection(Connection&& other) noexcept : link_(std::exchange(other.link_, {})) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      link_ = std::exchange(other.link_, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() noexcept {
    if (auto link = std::exchange(link_, {}).lock()) link->removed = true;
  }
  // Whether the listener is still on its event.
  bool Connected() const noexcept {
    auto link = link_.lock();
    return link && !link->removed;
  }

 private:
  std::weak_ptr<detail::ListenerLink> link_;
};

class ConnectionOwner {
 public:
  ConnectionOwner(const ConnectionOwner&) = delete;
  ConnectionOwner& operator=(const ConnectionOwner&) = delete;

  // Keeps `connection` for as long as this object lives (or until DisconnectAll).
  void KeepConnection(Connection connection) {
    std::erase_if(connections_, [](const Connection& kept) { return !kept.Connected(); });
    connections_.push_back(std::move(connection));
  }
  void DisconnectAll() noexcept { std::exchange(connections_, {}).clear(); }

 protected:
  ConnectionOwner() = default;
  ~ConnectionOwner() { DisconnectAll(); }

 private:
  std::vector<Connection> connections_;
};

}  // namespace platform

/*
 * Checks platform::Event through small listeners that write into a vector of strings, so one
 * comparison shows who was called, with which value and in what order. The cases go from ordering
 * and removal to changes of the list during an Invoke, and then to lifetimes, where either the
 * listening object or the event goes first.
 */
#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

namespace {

// The ConnectionOwner base keeps the connections, so destroying a Listener takes it off its
// events. The vector behind calls is only borrowed and must outlive every call.
struct Listener : platform::ConnectionOwner {
  Listener(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
  std::vector<std::string>* calls;
  std::string name;
  void OnEvent(int value) { calls->push_back(name + std::to_string(value)); }
  void Throw(int) { throw std::runtime_error("listener failed"); }
};

}  // namespace

TEST(Event, ListenersRunInOrderAndAThrowingOneDoesNotStopTheRest) {
  platform::log::QuietConsole quiet;
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  platform::Event<int> event;
  event.AddListener(&a, &Listener::OnEvent);
  event.AddListener(&a, &Listener::Throw);
  event.AddListener(&b, &Listener::OnEvent);
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
  EXPECT_TRUE(platform::log::Contains("listener failed"));
}

TEST(Event, RemoveMatchesTheSameObjectAndMemberFunction) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  platform::Event<int> event;
  event.AddListener(&a, &Listener::OnEvent);
  event.AddListener(&b, &Listener::OnEvent);
  event.RemoveListener(&a, &Listener::Throw);  // another member: nothing removed
  event.RemoveListener(&a, &Listener::OnEvent);
  event.Invoke(2);
  EXPECT_EQ(calls, std::vector<std::string>{"b2"});
  event.RemoveAllListeners();
  event.Invoke(3);
  EXPECT_EQ(calls.size(), 1u);
}

TEST(Event, ListenersMayChangeTheListDuringAnInvoke) {
  platform::Event<> event;
  std::vector<std::string> calls;
  // Declared before the first lambda, which captures it by reference; the real id is assigned
  // after that listener was added but before Invoke reads it.
  platform::ListenerId second = 0;
  event.AddListener([&] {
    calls.push_back("first");
    event.RemoveListener(second);                             // removed before it runs: skipped
    event.AddListener([&] { calls.push_back("added"); });   // added during: runs next time
  });
  second = event.AddListener([&] { calls.push_back("second"); });
  event.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  calls.clear();
  // The first listener adds another "added" in this pass too, which again has to wait, so the word
  // appears once and not twice.
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

// Nothing removes these listeners: the connections their objects keep do.
TEST(Event, AListenerGoesWithItsObjectAndAConnectionOutlivesItsEvent) {
  std::vector<std::string> calls;
  platform::Event<int> event;
  auto gone = std::make_unique<Listener>(&calls, "gone");
  Listener kept(&calls, "kept");
  event.AddListener(gone.get(), &Listener::OnEvent);
  event.AddListener(&kept, &Listener::OnEvent);
  gone.reset();
  event.Invoke(1);  // under ASan, a call into the freed listener would be reported here
  EXPECT_EQ(calls, std::vector<std::string>{"kept1"});
  EXPECT_EQ(event.ListenerCount(), 1u);

  {
    platform::Event<int> shortLived;
    shortLived.AddListener(&kept, &Listener::OnEvent);
  }
  // This also ends kept's connection to the live event, so Invoke(2) records nothing and the count
  // stays at 1.
  kept.DisconnectAll();  // its connection to the event that went does nothing
  event.Invoke(2);
  EXPECT_EQ(calls.size(), 1u);
}

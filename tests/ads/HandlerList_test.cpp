#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/HandlerList.h"
#include "platform/base/Connection.h"

namespace {

using Quennet::Ads::HandlerList;

struct Owner : platform::ConnectionOwner {
  Owner(std::vector<std::string>& log, std::string label) : calls(log), name(std::move(label)) {}
  void Handle() { calls.push_back(name); }
  void Other() { calls.push_back(name + " other"); }
  std::vector<std::string>& calls;
  std::string name;
};

// The object goes without removing its handler: neither the list nor a copy made before
// calls into it (under the sanitizers a call would be a use after free), and neither counts it.
TEST(HandlerList, AHandlerWhoseObjectHasGoneIsNeverCalled) {
  std::vector<std::string> calls;
  auto gone = std::make_unique<Owner>(calls, "gone");
  Owner kept(calls, "kept");
  HandlerList list;
  list.Add(gone.get(), &Owner::Handle);
  list.Add(&kept, &Owner::Handle);
  list.Add([&calls] { calls.push_back("plain"); });
  const HandlerList copy = list;
  gone.reset();
  list.Invoke();
  copy.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"kept", "plain", "kept", "plain"}));
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(copy.Count(), 2u);
  // A new object at any address is not taken for the one that went.
  Owner later(calls, "later");
  list.Remove(&later, &Owner::Handle);
  EXPECT_EQ(list.Count(), 2u);
}

// An earlier handler destroys the object of a later one within the same Invoke.
TEST(HandlerList, AnObjectThatGoesDuringAnInvokeIsNotCalledAfterwards) {
  std::vector<std::string> calls;
  auto victim = std::make_unique<Owner>(calls, "victim");
  HandlerList list;
  list.Add([&] { victim.reset(); });
  list.Add(victim.get(), &Owner::Handle);
  list.Invoke();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(list.IsEmpty());  // the plain handler stays
  EXPECT_EQ(list.Count(), 1u);
}

// Removal by pair takes the most recent match only and leaves copies as they were.
TEST(HandlerList, RemovalTakesTheLatestMatchFromThisListOnly) {
  std::vector<std::string> calls;
  Owner owner(calls, "a");
  HandlerList list;
  list.Add(&owner, &Owner::Handle);
  list.Add(&owner, &Owner::Other);
  list.Add(&owner, &Owner::Handle);
  const HandlerList before = list;
  list.Remove(&owner, &Owner::Handle);
  list.Remove(&owner, &Owner::Handle);
  list.Remove(&owner, &Owner::Handle);  // never added a third time: ignored
  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a other"}));
  calls.clear();
  before.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a other", "a"}));
}

}  // namespace

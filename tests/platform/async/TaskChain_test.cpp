// Built with optimisation even in debug builds (see extra.cmake): the claim below holds
// only where the coroutines are optimised.
#include <gtest/gtest.h>

#include <vector>

#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"

using platform::CompletionSource;
using platform::Task;

namespace {

Task<int> Link(const Task<int>& inner) { co_return co_await inner + 1; }

}  // namespace

// Every link is suspended on the one before it, and all of them resume, one after the
// other, inside the one SetResult: without a symmetric transfer that is a tail call, each
// link nests a resume on the stack and a million of them overflow it.
TEST(TaskChain, MillionSuspendedLinksResumeThroughOneSourceWithoutGrowingTheStack) {
  constexpr int kLinks = 1'000'000;
  CompletionSource<int> source;
  std::vector<Task<int>> links;
  links.reserve(kLinks + 1);
  links.push_back(source.GetTask());
  for (int i = 0; i < kLinks; ++i) links.push_back(Link(links.back()));
  ASSERT_FALSE(links.back().IsDone());
  source.SetResult(0);
  ASSERT_TRUE(links.back().IsDone());
  EXPECT_EQ(links.back().Result(), kLinks);
}

// EngineContext: what a nested context starts from, what it keeps to itself, which context
// each thread sees, and the order in which current contexts must end.
#include "platform/base/EngineContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "DeathTests.h"

using platform::CurrentContext;
using platform::EngineContext;

namespace {

struct Setting {
  std::string value = "default";
};
struct Part {};
// Like the log's sinks: copies share what they point at.
struct Record {
  std::shared_ptr<std::string> said = std::make_shared<std::string>();
};

}  // namespace

TEST(EngineContextTest, NestedContextStartsFromACopyOfTheEnclosingStatesAndKeepsItsOwn) {
  EngineContext outer(&EngineContext::Current());
  CurrentContext outerScope(outer);
  outer.State<Setting>().value = "outer";
  Part part;
  outer.SetLink(&part);
  {
    EngineContext inner(&EngineContext::Current());
    CurrentContext innerScope(inner);
    EXPECT_EQ(&EngineContext::Current(), &inner);
    EXPECT_EQ(inner.State<Setting>().value, "outer");
    EXPECT_EQ(inner.Link<Part>(), nullptr) << "a link is the engine's own, never inherited";
    inner.State<Setting>().value = "inner";
    // First made inside: made in the enclosing context first, so both share one record.
    *inner.State<Record>().said = "inner";
    inner.Objects().GetOrAdd<Setting>([] { return std::make_shared<Setting>(); });
    EXPECT_EQ(outer.Objects().Find<Setting>(), nullptr);
  }
  EXPECT_EQ(&EngineContext::Current(), &outer);
  EXPECT_EQ(outer.State<Setting>().value, "outer");
  EXPECT_EQ(outer.Link<Part>(), &part);
  EXPECT_EQ(*outer.State<Record>().said, "inner");
}

TEST(EngineContextTest, EachThreadSeesItsOwnContext) {
  EngineContext engine(&EngineContext::Current());
  CurrentContext scope(engine);
  EXPECT_EQ(&EngineContext::OfThisThread(), &engine);
  EngineContext* onWorker = nullptr;
  EngineContext* onOther = nullptr;
  std::thread([&] {
    EngineContext::UseOnThisWorker(&engine);
    onWorker = &EngineContext::OfThisThread();
  }).join();
  std::thread([&] { onOther = &EngineContext::OfThisThread(); }).join();
  EXPECT_EQ(onWorker, &engine);
  // A thread of nobody's never sees a context that could end under it.
  EXPECT_EQ(onOther, &EngineContext::Root());
}

TEST(EngineContextDeathTest, ContextsLeftOutOfOrderAbortInEveryBuild) {
  testsupport::UseSafeDeathTests();
  EXPECT_DEATH(
      {
        EngineContext first(&EngineContext::Current());
        auto firstScope = std::make_unique<CurrentContext>(first);
        EngineContext second(&first);
        CurrentContext secondScope(second);
        firstScope.reset();
      },
      "reverse order of their start");
}

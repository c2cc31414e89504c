#pragma once
// SceneTest: the engine fixture plus component types for scene files ("Probe", "Pinger",
// "NeedsProbe") that write their hooks into a journal, and helpers to load and wait.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Component.h"
#include "platform/base/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/core/SceneManager.h"

namespace testsupport {

// Hook calls in the order they happened: "Awake:a", "Start:a", "Update:a", "OnDestroy:a".
inline std::vector<std::string>& SceneJournal() {
  static std::vector<std::string> journal;
  return journal;
}

class IPing {
 public:
  virtual ~IPing() = default;
  virtual void Ping() = 0;
};

enum class ProbeMode { Off = 0, On = 1 };

struct ProbeRecord {
  std::string title;
  int weight = 0;
  static void DescribeFields(platform::FieldList<ProbeRecord>& fields) {
    fields.Field("title", &ProbeRecord::title).Field("weight", &ProbeRecord::weight);
  }
};

class Probe : public platform::Component {
 public:
  Probe() { SetNeedsUpdate(true); }
  std::string label;
  float speed = 0;
  int count = 0;
  bool keep = false;
  platform::Color tint;
  std::vector<int> list;
  ProbeMode mode = ProbeMode::Off;
  ProbeRecord record;
  platform::Ref<platform::Object> buddy;
  platform::Ref<Probe> partner;
  platform::Ref<IPing> ping;
  platform::Event<> onFire;
  int fired = 0;
  // Set by tests: runs inside OnDestroy.
  std::function<void(Probe&)> onDestroyed;

  void Fire() { ++fired; }

  static void DescribeFields(platform::FieldList<Probe>& fields) {
    fields.Field("label", &Probe::label)
        .Field("speed", &Probe::speed)
        .Field("count", &Probe::count)
        .Field("keep", &Probe::keep)
        .Field("tint", &Probe::tint)
        .Field("list", &Probe::list)
        .Field("mode", &Probe::mode)
        .Field("record", &Probe::record)
        .Field("buddy", &Probe::buddy)
        .Field("partner", &Probe::partner)
        .Field("ping", &Probe::ping)
        .Field("onFire", &Probe::onFire)
        .Method("Fire", &Probe::Fire);
  }

 protected:
  void Awake() override {
    Note("Awake");
    if (keep) GetObject().KeepAcrossScenes();
  }
  void Start() override { Note("Start"); }
  void Update() override {
    if (!updated_) Note("Update");
    updated_ = true;
  }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroyed) onDestroyed(*this);
  }

 private:
  void Note(const char* hook) { SceneJournal().push_back(std::string(hook) + ":" + GetObject().Name()); }
  bool updated_ = false;
};

class Pinger : public platform::Component, public IPing {
 public:
  int pings = 0;
  void Ping() override { ++pings; }
  static void DescribeFields(platform::FieldList<Pinger>& fields) { fields.Method("Ping", &Pinger::Ping); }
};

// Needs a Probe beside it.
class NeedsProbe : public platform::Component {};

inline void RegisterSceneTestTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<Probe>("Probe");
  registry.Register<Pinger>("Pinger");
  registry.Register<NeedsProbe>("NeedsProbe").companions = {"Probe"};
}

class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    RegisterSceneTestTypes();
    SceneJournal().clear();
  }

  platform::SceneManager& Scenes() { return Engine().Scenes(); }

  // Starts a load and runs frames until it is done (at most 2 s of frame time).
  std::shared_ptr<platform::SceneOperation> Load(const std::string& name,
                                                 platform::LoadSceneMode mode = platform::LoadSceneMode::Additive) {
    auto op = Scenes().LoadSceneAsync(name, mode);
    if (!op) return op;
    EXPECT_TRUE(Engine().RunUntil([&] { return op->IsDone(); }, 2.0)) << "loading " << name;
    return op;
  }

  // Runs frames until loaded components have started and updated, then clears the journal.
  void Settle() {
    Engine().RunFrames(2);
    SceneJournal().clear();
  }

  // The names of the loaded scenes, in load order.
  std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (const auto& scene : Scenes().LoadedScenes()) names.push_back(scene.Name());
    return names;
  }

  // The first Probe on the object named `name` among the roots of `scene` and their children.
  static Probe* FindProbe(const platform::SceneHandle& scene, const std::string& name) {
    std::vector<platform::Object*> stack = scene.RootObjects();
    while (!stack.empty()) {
      platform::Object* object = stack.back();
      stack.pop_back();
      if (object->Name() == name) return object->GetComponent<Probe>();
      for (const auto& child : object->Children()) stack.push_back(child.get());
    }
    return nullptr;
  }
};

}  // namespace testsupport

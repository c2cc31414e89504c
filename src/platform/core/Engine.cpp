#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/async/Delay.h"
#include "platform/core/Component.h"
#include "platform/base/Log.h"
#include "platform/async/MainThread.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/core/SceneManager.h"

namespace platform {
namespace {
Engine* current = nullptr;
thread_local Engine* engineOfThisWorker = nullptr;
}  // namespace

// Lifecycle calls into components, in one place so Engine needs no further friendship.
class ComponentLifecycle {
 public:
  static bool WantsStart(const Component& c) { return c.awoken_ && !c.started_ && !c.destroyed_ && c.IsActiveAndEnabled(); }
  static bool WantsUpdate(const Component& c) { return c.started_ && !c.destroyed_ && c.IsActiveAndEnabled(); }
  static void Start(Component& c) {
    c.started_ = true;
    c.Start();
  }
  static void Update(Component& c) {
    c.Update();
    c.ReapRoutines();
  }
  static void Pause(Component& c, bool paused) {
    if (c.awoken_ && !c.destroyed_) c.OnApplicationPause(paused);
  }
};

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : previous_(current),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<ManualClock>()),
      registry_(std::make_unique<ComponentRegistry>(ComponentRegistry::Global())),
      workers_(std::make_unique<mainthread::WorkerQueues>([this] {
        engineOfThisWorker = this;
        ComponentRegistry::UseOnThisWorker(registry_.get());
      })),
      scenes_(std::make_unique<SceneManager>(*registry_)) {
  scenes_->SetAssetsRoot(options.assets);
  current = this;
  previousQueues_ = mainthread::WorkerQueues::MakeCurrent(workers_.get());
  previousScheduler_ = Scheduler::MakeCurrent(&scheduler_);
  previousForgotten_ = ForgottenTasks::MakeCurrent(&forgotten_);
  previousTimes_ = Time::MakeCurrent(&times_);
  previousRegistry_ = ComponentRegistry::MakeCurrent(registry_.get());
}

Engine::~Engine() {
  scenes_->DestroyAll();
  scheduler_.Clear();
  // Destroying a forgotten frame may resume another, which may schedule more: clear again.
  forgotten_.DestroyAll();
  scheduler_.Clear();
  // No job of ours runs past this point, so nothing below is used from a worker.
  workers_->Shutdown();
  components_.clear();
  services_.Clear();
  ComponentRegistry::MakeCurrent(previousRegistry_);
  Time::MakeCurrent(previousTimes_);
  ForgottenTasks::MakeCurrent(previousForgotten_);
  Scheduler::MakeCurrent(previousScheduler_);
  mainthread::WorkerQueues::MakeCurrent(previousQueues_);
  workers_.reset();
  current = previous_;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() noexcept { return current != nullptr; }

Engine* Engine::OfThisThread() noexcept {
  if (Engine* owner = engineOfThisWorker) return owner;
  return current;
}

void Engine::OpenStartupScene(std::string_view name) { scenes_->OpenNow(name); }

void Engine::RunFrame() {
  double next = clock_->Advance();
  delta_ = frame_ == 0 && !clock_->IsDeterministic() ? 0.0 : next - now_;
  now_ = next;
  ++frame_;
  times_ = {now_, delta_, frame_};
  scheduler_.SetFrame(frame_, now_);

  RunHooks(FramePhase::Input);
  StartComponents();
  UpdateComponents();
  workers_->Drain(clock_->IsDeterministic());
  scheduler_.RunDue(now_, frame_);
  scenes_->Step();
  RunHooks(FramePhase::Late);
  RunHooks(FramePhase::Render);
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quit_; ++i) RunFrame();
}

void Engine::RunFor(double seconds) {
  const double end = now_ + seconds - 1e-9;
  while (now_ < end && !quit_) RunFrame();
}

bool Engine::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = now_ + maxSeconds;
  while (!done()) {
    if (now_ >= end || quit_) return done();
    RunFrame();
  }
  return true;
}

void Engine::Run() {
  while (!quit_) {
    RunFrame();
    if (!quit_) clock_->WaitForNextFrame();
  }
}

HookId Engine::AddHook(FramePhase phase, std::function<void()> hook) {
  hooks_.push_back({++nextHook_, phase, std::move(hook)});
  return nextHook_;
}

void Engine::RemoveHook(HookId id) {
  std::erase_if(hooks_, [id](const Hook& hook) { return hook.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
  std::vector<HookId> ids;
  for (const Hook& hook : hooks_)
    if (hook.phase == phase) ids.push_back(hook.id);
  for (HookId id : ids) {
    // A hook may remove others while running: look each one up again.
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& hook) { return hook.id == id; });
    if (it == hooks_.end()) continue;
    auto run = it->run;
    try {
      run();
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
}

void Engine::Track(const std::shared_ptr<Component>& component) { components_.push_back(component); }

void Engine::StartComponents() {
  // Components created by a Start run their own Start in the next frame.
  std::vector<std::shared_ptr<Component>> ready;
  for (const auto& weak : components_)
    if (auto component = weak.lock(); component && ComponentLifecycle::WantsStart(*component))
      ready.push_back(std::move(component));
  for (auto& component : ready) {
    if (!ComponentLifecycle::WantsStart(*component)) continue;
    try {
      ComponentLifecycle::Start(*component);
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
}

void Engine::UpdateComponents() {
  std::vector<std::shared_ptr<Component>> live;
  live.reserve(components_.size());
  std::erase_if(components_, [&](const std::weak_ptr<Component>& weak) {
    auto component = weak.lock();
    if (!component || component->IsDestroyed()) return true;
    if (ComponentLifecycle::WantsUpdate(*component)) live.push_back(std::move(component));
    return false;
  });
  for (auto& component : live) {
    if (!ComponentLifecycle::WantsUpdate(*component)) continue;
    try {
      ComponentLifecycle::Update(*component);
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
}

void Engine::ApplicationPause(bool paused) {
  std::vector<std::shared_ptr<Component>> live;
  for (const auto& weak : components_)
    if (auto component = weak.lock()) live.push_back(std::move(component));
  for (auto& component : live) {
    try {
      ComponentLifecycle::Pause(*component, paused);
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
}

}  // namespace platform

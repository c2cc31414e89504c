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
#include "platform/core/TreeChanges.h"

namespace platform {

// Lifecycle calls into components, in one place so Engine needs no further friendship.
class ComponentLifecycle {
 public:
  static bool WantsStart(const Component& c) { return c.awoken_ && !c.started_ && !c.destroyed_ && c.IsActiveAndEnabled(); }
  static bool WantsUpdate(const Component& c) { return c.started_ && !c.destroyed_ && c.IsActiveAndEnabled(); }
  static bool NeedsNextFrame(const Component& c) { return WantsUpdate(c) && c.NeedsNextFrame(); }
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
    : context_(&EngineContext::Current()),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<ManualClock>()),
      registry_(std::make_unique<ComponentRegistry>(ComponentRegistry::Global())),
      workers_(std::make_unique<mainthread::WorkerQueues>(
          [this] { EngineContext::UseOnThisWorker(&context_); },
          // A result handed to the main thread must not wait out the clock's idle sleep.
          [clock = clock_.get()] { clock->Wake(); })),
      scenes_(std::make_unique<SceneManager>(*registry_)) {
  scenes_->SetAssetsRoot(options.assets);
  context_.SetLink(this);
  context_.SetLink(workers_.get());
  context_.SetLink(&scheduler_);
  context_.SetLink(&forgotten_);
  context_.SetLink<const FrameTimes>(&times_);
  context_.SetLink(registry_.get());
  current_.emplace(context_);
  TreeChanges::Mark();  // what was derived from another engine's tree is stale
}

Engine::~Engine() {
  scenes_->DestroyAll();
  scheduler_.Clear();
  // Destroying a forgotten frame may resume another, which may schedule more: clear again.
  forgotten_.DestroyAll();
  scheduler_.Clear();
  // No job of ours runs past this point, so nothing below is used from a worker.
  workers_->Shutdown();
  // Components that outlive this engine must not reach back into it.
  for (const auto& weak : components_)
    if (auto component = weak.lock()) {
      Untrack(*component);
    }
  components_.clear();
  updating_.clear();
  treeWatchers_.clear();
  context_.Objects().Clear();
  // Leaving first: an engine ended before one made after it is caught here, before
  // anything of this one goes.
  current_.reset();
  workers_.reset();
  TreeChanges::Mark();
}

Engine& Engine::Current() {
  Engine* current = EngineContext::Current().Link<Engine>();
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() noexcept { return EngineContext::Current().Link<Engine>() != nullptr; }

Engine* Engine::OfThisThread() noexcept {
  if (Engine* owner = EngineContext::OfThisThread().Link<Engine>()) return owner;
  return EngineContext::Current().Link<Engine>();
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
  while (now_ < end && !quit_) {
    RunFrame();
    // A real clock paces these frames as Run does (a script's wait in a window), never
    // sleeping past the end.
    if (!clock_->IsDeterministic() && now_ < end && !quit_) clock_->WaitForNextFrame(std::min(NextFrameDue(), end));
  }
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
    if (!quit_) clock_->WaitForNextFrame(NextFrameDue());
  }
}

double Engine::NextFrameDue() {
  // Everything that can change the app between frames without input arrives through
  // what is checked here; a missed case is a frozen app, an extra one only a frame.
  if (quit_ || !startQueue_.empty()) return now_;
  for (const Component* component : updating_)
    if (component && ComponentLifecycle::NeedsNextFrame(*component)) return now_;
  if (treeWatchers_.size() > treeWatcherHoles_ && TreeChanges::Version() != treeSeen_) return now_;
  if (workers_->HasPosted() || scenes_->HasPendingWork()) return now_;
  double due = scheduler_.NextDue();
  for (const Hook& hook : hooks_) {
    if (hook.id == 0) continue;
    if (!hook.due) return now_;
    try {
      due = std::min(due, hook.due());
    } catch (...) {
      log::UnhandledCurrent();
      return now_;
    }
  }
  return due;
}

HookId Engine::AddHook(FramePhase phase, std::function<void()> hook, std::function<double()> due) {
  hooks_.push_back({++nextHook_, phase, std::move(hook), std::move(due)});
  return nextHook_;
}

void Engine::RemoveHook(HookId id) {
  if (hookDepth_ == 0) {
    std::erase_if(hooks_, [id](const Hook& hook) { return hook.id == id; });
    return;
  }
  // Hooks are running: leave a hole so the running loop's indices stay right.
  for (Hook& hook : hooks_)
    if (hook.id == id) {
      hook.id = 0;
      ++hookHoles_;
    }
}

void Engine::RunHooks(FramePhase phase) {
  ++hookDepth_;
  // Hooks added while these run wait for the next frame.
  const std::size_t count = hooks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (hooks_[i].id == 0 || hooks_[i].phase != phase) continue;
    // A copy: the hook may remove itself while it runs.
    auto run = hooks_[i].run;
    try {
      run();
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
  if (--hookDepth_ == 0 && hookHoles_ > 0) {
    std::erase_if(hooks_, [](const Hook& hook) { return hook.id == 0; });
    hookHoles_ = 0;
  }
}

void Engine::Track(const std::shared_ptr<Component>& component) {
  if (components_.size() >= compactAt_) {
    std::erase_if(components_, [](const std::weak_ptr<Component>& weak) { return weak.expired(); });
    compactAt_ = std::max<std::size_t>(64, components_.size() * 2);
  }
  components_.push_back(component);
  component->engine_ = this;
  QueueStart(*component);
  ListForFrames(*component);
  if (component->watchesTree_) WatchTree(*component, true);
}

void Engine::QueueStart(Component& component) { startQueue_.push_back(component.weak_from_this()); }

void Engine::ListForFrames(Component& component) {
  if (component.updateSlot_ != Component::kNoSlot || component.destroyed_ || !component.NeedsFrames()) return;
  component.updateSlot_ = updating_.size();
  updating_.push_back(&component);
}

void Engine::WatchTree(Component& component, bool on) noexcept {
  if (on == (component.treeSlot_ != Component::kNoSlot)) return;
  if (on) {
    if (component.destroyed_) return;
    component.treeSlot_ = treeWatchers_.size();
    treeWatchers_.push_back(&component);
    return;
  }
  treeWatchers_[component.treeSlot_] = nullptr;
  component.treeSlot_ = Component::kNoSlot;
  ++treeWatcherHoles_;
}

void Engine::Untrack(Component& component) noexcept {
  component.engine_ = nullptr;
  Unlist(component);
  WatchTree(component, false);
}

void Engine::Unlist(Component& component) noexcept {
  if (component.updateSlot_ == Component::kNoSlot) return;
  updating_[component.updateSlot_] = nullptr;
  component.updateSlot_ = Component::kNoSlot;
  ++updatingHoles_;
}

void Engine::SqueezeUpdating() {
  if (updatingNow_) return;
  if (updatingHoles_ > 0) {
    std::erase(updating_, nullptr);
    for (std::size_t i = 0; i < updating_.size(); ++i) updating_[i]->updateSlot_ = i;
    updatingHoles_ = 0;
  }
  if (treeWatcherHoles_ > 0) {
    std::erase(treeWatchers_, nullptr);
    for (std::size_t i = 0; i < treeWatchers_.size(); ++i) treeWatchers_[i]->treeSlot_ = i;
    treeWatcherHoles_ = 0;
  }
}

void Engine::VisitUpdate(Component& component) {
  if (!ComponentLifecycle::WantsUpdate(component)) return;
  ++updatesVisited_;
  try {
    ComponentLifecycle::Update(component);
  } catch (...) {
    log::UnhandledCurrent();
  }
}

void Engine::UpdateTreeWatchers() {
  const std::uint64_t tree = TreeChanges::Version();
  if (tree == treeSeen_) return;
  // What the visits below change is seen in the next frame's visit.
  treeSeen_ = tree;
  const std::size_t count = treeWatchers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = treeWatchers_[i];
    // One on the per-frame list is visited there.
    if (!component || component->updateSlot_ != Component::kNoSlot) continue;
    if (component->destroyed_) {
      WatchTree(*component, false);
      continue;
    }
    VisitUpdate(*component);
  }
}

void Engine::StartComponents() {
  if (startQueue_.empty()) return;
  // Components created by a Start run their own Start in the next frame. One that is not
  // ready (asleep, hidden, disabled) leaves the queue; waking, showing or enabling it
  // queues it again.
  startBatch_.swap(startQueue_);
  startReady_.clear();
  for (const auto& weak : startBatch_)
    if (auto component = weak.lock(); component && ComponentLifecycle::WantsStart(*component))
      startReady_.push_back(std::move(component));
  startBatch_.clear();
  for (auto& component : startReady_) {
    if (!ComponentLifecycle::WantsStart(*component)) continue;
    try {
      ComponentLifecycle::Start(*component);
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
  startReady_.clear();
}

void Engine::UpdateComponents() {
  // Components listed while these run wait for the next frame.
  const std::size_t count = updating_.size();
  updatesVisited_ = 0;
  updatingNow_ = true;
  UpdateTreeWatchers();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = updating_[i];
    if (!component) continue;
    if (component->destroyed_) {
      Unlist(*component);
      continue;
    }
    VisitUpdate(*component);
    if (updating_[i] == component && !component->NeedsFrames()) {
      Unlist(*component);
    }
  }
  updatingNow_ = false;
  SqueezeUpdating();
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

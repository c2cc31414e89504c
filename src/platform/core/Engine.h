#pragma once
// Engine: owns the main loop. One frame, in order:
//   1. advance the clock;
//   2. input hooks (poll input, dispatch pointer clicks);
//   3. Start for components that became active since the last frame;
//   4. Update of active components;
//   5. worker results (the main-thread queue), then due timers and next-frame
//      continuations, in order of due time and scheduling;
//   6. the scene phase: destruction of what was destroyed, scene operations advanced and
//      activated;
//   7. late hooks (tweens, animations);
//   8. render hooks;
//   9. with the real clock, sleep until the next frame is due: the next 1/60 s tick while
//      anything needs frames, else the next timer or a hook's due time, cut short by input
//      or by a worker's result (see NextFrameDue).
// Exactly one engine is current at a time; it is the one most recently constructed.
// Engines end in the reverse order of their start: destroying one while an engine made
// after it still runs aborts the process with a message, in every build.
// Each engine owns its EngineContext, which holds its services: its timers, forgotten
// tasks, worker threads and main-thread queue, its component registry (a copy of the
// enclosing engine's, or of the types registered while no engine ran), the states it
// starts from a copy of the enclosing context's (paths, language, opener, log sinks,
// counters) and the objects in Services(). Destroying an engine touches nothing of
// another.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/ForgottenTasks.h"
#include "platform/async/Scheduler.h"
#include "platform/core/Clock.h"
#include "platform/base/EngineContext.h"
#include "platform/base/Services.h"
#include "platform/base/Time.h"

namespace platform {

class Component;
class SceneManager;
class ComponentRegistry;
namespace mainthread {
class WorkerQueues;
}

enum class FramePhase { Input, Late, Render };
using HookId = std::uint64_t;

class Engine {
 public:
  struct Options {
    std::filesystem::path assets = "assets";
    // Null means a ManualClock.
    std::unique_ptr<Clock> clock;
  };

  explicit Engine(Options options);
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // Destroys every scene (OnDestroy runs), drops pending timers and forgotten tasks
  // without resuming them, and waits for running worker jobs.
  ~Engine();

  static Engine& Current();
  static bool HasCurrent() noexcept;
  // On a worker thread, the engine that runs it; elsewhere the current engine, or null.
  static Engine* OfThisThread() noexcept;

  // ---- the loop ----
  void RunFrame();
  void RunFrames(int count);
  // Runs frames until at least `seconds` of frame time have passed; a real clock waits
  // between them as in Run.
  void RunFor(double seconds);
  // Runs frames until `done` answers true or `maxSeconds` of frame time pass; answers
  // whether `done` came true.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);
  // Runs frames until Quit is called.
  void Run();
  void Quit() noexcept { quit_ = true; }
  bool QuitRequested() const noexcept { return quit_; }

  // Opens the start-up scene ("Startup" unless named otherwise) at once.
  void OpenStartupScene(std::string_view name = "Startup");

  // ---- state ----
  double Now() const noexcept { return now_; }
  double FrameDelta() const noexcept { return delta_; }
  std::uint64_t FrameCount() const noexcept { return frame_; }
  Clock& GetClock() noexcept { return *clock_; }
  Scheduler& Timers() noexcept { return scheduler_; }
  SceneManager& Scenes() noexcept { return *scenes_; }
  ComponentRegistry& Registry() noexcept { return *registry_; }
  ForgottenTasks& Forgotten() noexcept { return forgotten_; }
  mainthread::WorkerQueues& Workers() noexcept { return *workers_; }
  Services& GetServices() noexcept { return context_.Objects(); }
  EngineContext& Context() noexcept { return context_; }

  // The frame time by which the next frame must run: at once (the current frame time or
  // earlier) while a component updates every frame, one is waiting to start, a routine has
  // finished, the tree changed under components that follow it, worker results or scene
  // operations wait, or a hook without a due time is present; otherwise the earliest of
  // the timers and the hooks' due times (Clock::kNothingDue when there are none). Run
  // hands it to the clock after each frame.
  double NextFrameDue();

  // ---- extension points for the rest of the platform ----
  // `due`, when given, answers the frame time by which the hook next needs a frame to run
  // (Clock::kNothingDue: not by itself); a hook without one needs every frame, so the
  // loop does not sleep while it is there.
  HookId AddHook(FramePhase phase, std::function<void()> hook, std::function<double()> due = {});
  void RemoveHook(HookId id);
  // Sends OnApplicationPause(paused) to every awake, live component.
  void ApplicationPause(bool paused);

  // Internal: a component that was attached to an object.
  void Track(const std::shared_ptr<Component>& component);
  // Internal: a component that may be ready for Start; one that must be visited every
  // frame again (it started a routine); one whose memory goes.
  void QueueStart(Component& component);
  void ListForFrames(Component& component);
  void UnlistFromFrames(Component& component) noexcept { Unlist(component); }
  // Internal: a component whose Update also runs in frames in which the tree changed.
  void WatchTree(Component& component, bool on) noexcept;
  void Untrack(Component& component) noexcept;

  // How many components the last frame visited for Update (their own or a routine reap).
  std::size_t UpdatesVisitedLastFrame() const noexcept { return updatesVisited_; }

 private:
  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> run;
    std::function<double()> due;
  };
  void RunHooks(FramePhase phase);
  void StartComponents();
  void UpdateComponents();
  // Update of one listed or watching component, if it is ready for one.
  void VisitUpdate(Component& component);
  void UpdateTreeWatchers();
  void SqueezeUpdating();
  void Unlist(Component& component) noexcept;

  // First in, last out: every member below may use the context as it goes.
  EngineContext context_;
  std::optional<CurrentContext> current_;
  std::unique_ptr<Clock> clock_;
  Scheduler scheduler_;
  ForgottenTasks forgotten_;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<mainthread::WorkerQueues> workers_;
  std::unique_ptr<SceneManager> scenes_;
  // Every tracked component (pause notices); dead entries are dropped as it grows.
  std::vector<std::weak_ptr<Component>> components_;
  std::size_t compactAt_ = 64;
  // Components that may need Start; empty while nothing new woke, showed or was enabled.
  std::vector<std::weak_ptr<Component>> startQueue_;
  std::vector<std::weak_ptr<Component>> startBatch_;
  std::vector<std::shared_ptr<Component>> startReady_;
  // Components visited every frame, in the order tracked. A component leaves when it turns
  // out not to need it, or when its memory goes (its destructor), so the raw pointers never
  // dangle; null marks a slot left, squeezed out after the loop.
  std::vector<Component*> updating_;
  std::size_t updatingHoles_ = 0;
  // Components visited in the frames in which the tree changed (the same scheme of slots
  // and holes), and the tree version their last visit saw.
  std::vector<Component*> treeWatchers_;
  std::size_t treeWatcherHoles_ = 0;
  std::uint64_t treeSeen_ = 0;
  std::size_t updatesVisited_ = 0;
  bool updatingNow_ = false;
  std::vector<Hook> hooks_;
  std::size_t hookHoles_ = 0;
  int hookDepth_ = 0;
  HookId nextHook_ = 0;
  double now_ = 0;
  double delta_ = 0;
  std::uint64_t frame_ = 0;
  FrameTimes times_;
  bool quit_ = false;
};

}  // namespace platform

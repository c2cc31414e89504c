#include "automation/SoakScriptCommands.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "automation/ScriptDriver.h"
#include "platform/adsdk/MediationSdk.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Display.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollView.h"

namespace {

using Args = ScriptDriver::Args;
using platform::Object;
using platform::Vec2;
using platform::adsdk::AdUnit;
using platform::adsdk::MediationSdk;

constexpr const char* kUsage =
    "soak lap ACTIONS SEED, soak home SCENE, soak expect-memory MB, soak expect-errors [TEXT...]";
constexpr long kMaxActions = 1000000;
// Steps `soak home` takes before it gives up.
constexpr int kHomeSteps = 400;
// Error lines kept word for word; the rest are only counted.
constexpr std::size_t kKeptErrors = 200;

// Whole numbers in 64 bits on every platform (a long has 32 on some).
bool ParseWhole(const std::string& text, long long min, long long max, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end == text.c_str() + text.size() && value >= min && value <= max;
}

// Resident and peak resident memory of this process, in kB (0 when unknown).
struct Memory {
  long residentKb = 0;
  long peakKb = 0;
};
Memory ReadMemory() {
  Memory memory;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) memory.residentKb = std::atol(line.c_str() + 6);
    if (line.starts_with("VmHWM:")) memory.peakKb = std::atol(line.c_str() + 6);
  }
  return memory;
}

std::string Megabytes(long kb) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << static_cast<double>(kb) / 1024.0 << " MB";
  return out.str();
}

// What the walk keeps across laps: its figures, and the error lines of the run sorted
// into those the script expects (by text) and the rest.
struct SoakState {
  int laps = 0;
  std::uint64_t actions = 0;
  std::uint64_t frames = 0;
  std::vector<long> residentAfterLap;
  std::uint64_t observer = 0;
  bool observing = false;
  std::mutex mutex;
  std::vector<std::string> expected;           // texts of the expect-errors lines
  std::vector<std::uint64_t> expectedCounts;   // per text
  std::vector<std::string> unexpected;         // the first kKeptErrors
  std::uint64_t unexpectedCount = 0;
  std::uint64_t errorCount = 0;

  ~SoakState() {
    if (observing) platform::log::RemoveObserver(observer);
  }
  void Expect(const Args& texts) {
    std::lock_guard lock(mutex);
    for (std::size_t i = 1; i < texts.size(); ++i) {
      expected.push_back(texts[i]);
      expectedCounts.push_back(0);
    }
  }
  // From the script's start: the observer sees the lines captured before it too.
  void Observe() {
    if (std::exchange(observing, true)) return;
    // Runs under the log's lock on the writing thread: only note the line.
    observer = platform::log::AddObserver([this](const platform::log::Line& line) {
      if (line.level != platform::log::Level::Error) return;
      std::lock_guard lock(mutex);
      ++errorCount;
      for (std::size_t i = 0; i < expected.size(); ++i)
        if (line.text.find(expected[i]) != std::string::npos) {
          ++expectedCounts[i];
          return;
        }
      ++unexpectedCount;
      if (unexpected.size() < kKeptErrors) unexpected.push_back(line.text);
    });
  }
};

// One random walk over the screen as it is at each step.
class Walk {
 public:
  Walk(ScriptContext& context, SoakState& state, std::uint32_t seed) : context_(context), state_(state), random_(seed) {}

  void Frames(int count) {
    for (int i = 0; i < count; ++i) context_.engine.RunFrame();
    state_.frames += static_cast<std::uint64_t>(count);
  }

  // The visible, interactable buttons a click at their centre would reach.
  std::vector<Object*> TappableButtons() {
    std::vector<Object*> found;
    ForEachShown([&](Object& object) {
      auto* button = object.GetComponent<platform::Button>();
      if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return;
      const Vec2 centre = platform::DrawOrder::VisibleRect(object).Center();
      Object* hit = context_.display.Events().RaycastTop(centre);
      if (hit && OnLine(*hit, object)) found.push_back(&object);
    });
    return found;
  }
  std::vector<Object*> ScrollViews() {
    std::vector<Object*> found;
    ForEachShown([&](Object& object) {
      if (auto* view = object.GetComponent<platform::ScrollView>(); view && view->IsActiveAndEnabled())
        found.push_back(&object);
    });
    return found;
  }

  void Tap(Object& object) {
    const Vec2 at = platform::DrawOrder::VisibleRect(object).Center();
    auto& events = context_.display.Events();
    events.QueuePress(at);
    Frames(1);
    events.QueueRelease(at);
    events.QueueLeave();
    Frames(1);
  }
  void Drag(Object& object) {
    const Vec2 start = platform::DrawOrder::VisibleRect(object).Center();
    const Vec2 delta{Uniform(-200, 200), Uniform(-900, 900)};
    const int steps = static_cast<int>(Uniform(2, 10));
    auto& events = context_.display.Events();
    events.QueuePress(start);
    Frames(1);
    for (int step = 1; step <= steps; ++step) {
      const float part = static_cast<float>(step) / static_cast<float>(steps);
      events.QueueMove({start.x + delta.x * part, start.y + delta.y * part});
      Frames(1);
    }
    events.QueueRelease({start.x + delta.x, start.y + delta.y});
    events.QueueLeave();
    Frames(1);
  }
  void Back() {
    context_.display.Events().QueueBack();
    Frames(1);
  }
  bool CloseAdvert() {
    if (!MediationSdk::Current().CloseAdvert()) return false;
    Frames(1);
    return true;
  }

  // One action, chosen at random; answers its kind for the lap's figures.
  const char* Step() {
    const float roll = Uniform(0, 1);
    auto& sdk = MediationSdk::Current();
    if (roll < 0.45f) {
      auto buttons = TappableButtons();
      if (!buttons.empty()) {
        Tap(*buttons[Index(buttons.size())]);
        return "taps";
      }
    } else if (roll < 0.60f) {
      auto views = ScrollViews();
      if (!views.empty()) {
        Drag(*views[Index(views.size())]);
        return "drags";
      }
    } else if (roll < 0.67f) {
      Back();
      return "backs";
    } else if (roll < 0.80f) {
      const AdUnit unit = Uniform(0, 1) < 0.5f ? AdUnit::Interstitial : AdUnit::RewardedVideo;
      const bool on = Uniform(0, 1) < 0.5f;
      const float which = Uniform(0, 1);
      if (which < 0.5f)
        sdk.ForceFill(unit, on);
      else if (which < 0.85f)
        sdk.ForceShowFailure(unit, on);
      else
        sdk.SetAutoClose(on);
      Frames(1);
      return "advert switches";
    } else if (roll < 0.86f) {
      if (CloseAdvert()) return "advert closes";
    }
    Frames(static_cast<int>(Uniform(1, 20)));
    return "waits";
  }

  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
  std::size_t Index(std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random_); }

 private:
  template <class Visit>
  void ForEachShown(Visit&& visit) {
    for (const auto& handle : context_.engine.Scenes().LoadedScenes()) {
      platform::Scene* scene = handle.Get();
      if (!scene) continue;
      for (const auto& root : std::vector(scene->Roots())) Descend(*root, visit);
    }
  }
  template <class Visit>
  static void Descend(Object& object, Visit& visit) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    if (platform::DrawOrder::IsShown(object)) visit(object);
    for (const auto& child : std::vector(object.Children())) Descend(*child, visit);
  }
  // Whether a click on `hit` reaches `object`: the object, a child of it, or a parent.
  static bool OnLine(const Object& hit, const Object& object) {
    for (const Object* o = &hit; o; o = o->Parent())
      if (o == &object) return true;
    for (const Object* o = object.Parent(); o; o = o->Parent())
      if (o == &hit) return true;
    return false;
  }

  ScriptContext& context_;
  SoakState& state_;
  std::mt19937 random_;
};

// The newest loaded scene other than the persistent one, or "" when there is none.
std::string TopSceneName(platform::Engine& engine) {
  std::string top;
  auto& persistent = engine.Scenes().PersistentScene();
  for (const auto& handle : engine.Scenes().LoadedScenes())
    if (platform::Scene* scene = handle.Get(); scene && scene != &persistent) top = scene->Name();
  return top;
}

CommandResult Check(const Args& args) {
  if (args.empty()) return CommandResult::Failed("needs a subcommand");
  const std::string& sub = args[0];
  long long value = 0;
  if (sub == "lap") {
    if (args.size() != 3) return CommandResult::Failed("lap takes ACTIONS and SEED");
    if (!ParseWhole(args[1], 1, kMaxActions, value))
      return CommandResult::Failed("lap needs a whole number of actions from 1 to " + std::to_string(kMaxActions));
    if (!ParseWhole(args[2], 0, 4294967295LL, value))
      return CommandResult::Failed("lap needs a seed from 0 to 4294967295");
    return CommandResult::Passed();
  }
  if (sub == "home")
    return args.size() == 2 ? CommandResult::Passed() : CommandResult::Failed("home takes a scene name");
  if (sub == "expect-memory") {
    if (args.size() != 2 || !ParseWhole(args[1], 0, 1 << 20, value))
      return CommandResult::Failed("expect-memory takes a whole number of megabytes from 0 to 1048576");
    return CommandResult::Passed();
  }
  if (sub == "expect-errors") return CommandResult::Passed();
  return CommandResult::Failed("unknown subcommand \"" + sub + "\"");
}

CommandResult Lap(ScriptContext& context, SoakState& state, const Args& args) {
  const long actions = std::strtol(args[1].c_str(), nullptr, 10);
  const auto seed = static_cast<std::uint32_t>(std::strtoull(args[2].c_str(), nullptr, 10));
  Walk walk(context, state, seed);
  const std::uint64_t framesBefore = state.frames;
  std::map<std::string, long> kinds;
  // A lap's figure is the lowest resident memory seen in it: pictures are kept only while a
  // screen shows them, so a single reading moves by tens of megabytes with the screen the
  // walk is on, while a leak lifts even the lowest.
  long lowestKb = 0;
  for (long i = 0; i < actions; ++i) {
    ++kinds[walk.Step()];
    const long residentKb = ReadMemory().residentKb;
    if (i == 0 || residentKb < lowestKb) lowestKb = residentKb;
  }
  state.actions += static_cast<std::uint64_t>(actions);
  ++state.laps;
  const Memory memory = ReadMemory();
  state.residentAfterLap.push_back(std::min(lowestKb, memory.residentKb));
  std::ostringstream line;
  line << "soak lap " << state.laps << ": " << actions << " actions (";
  bool first = true;
  for (const auto& [kind, count] : kinds) {
    line << (first ? "" : ", ") << count << " " << kind;
    first = false;
  }
  line << "), " << (state.frames - framesBefore) << " frames, resident " << Megabytes(memory.residentKb)
       << ", peak " << Megabytes(memory.peakKb) << "; in all " << state.actions << " actions, " << state.frames
       << " frames, now on " << TopSceneName(context.engine);
  ScriptDriver::WriteLine(context.out, line.str());
  return CommandResult::Passed();
}

CommandResult Home(ScriptContext& context, SoakState& state, const Args& args) {
  const std::string& target = args[1];
  Walk walk(context, state, 1);
  std::string before;
  for (int step = 0; step < kHomeSteps; ++step) {
    walk.Frames(30);  // let a scene change or an advert settle
    if (walk.CloseAdvert()) continue;
    const std::string top = TopSceneName(context.engine);
    if (top == target && !MediationSdk::Current().AdvertOnScreen()) return CommandResult::Passed();
    // The back key first; where it leads nowhere, any button.
    if (top != before) {
      before = top;
      walk.Back();
      continue;
    }
    auto buttons = walk.TappableButtons();
    if (!buttons.empty()) walk.Tap(*buttons[walk.Index(buttons.size())]);
    before.clear();
  }
  return CommandResult::Failed("the app did not come back to " + target + " in " + std::to_string(kHomeSteps) +
                               " steps (it shows " + TopSceneName(context.engine) + ")");
}

CommandResult ExpectMemory(ScriptContext& context, SoakState& state, const Args& args) {
  const long allowedKb = std::strtol(args[1].c_str(), nullptr, 10) * 1024;
  const auto& after = state.residentAfterLap;
  if (after.size() < 3)
    return CommandResult::Failed("needs at least three laps, found " + std::to_string(after.size()));
  std::ostringstream figures;
  for (std::size_t i = 0; i < after.size(); ++i) figures << (i ? ", " : "") << Megabytes(after[i]);
  // The first lap warms the caches up. Of the laps after it, the lowest figure of the later
  // half against the lowest of the earlier half: textures made and given back as the screens
  // change move single figures up and down, a leak lifts the floor.
  const std::size_t warm = 1, half = (after.size() - warm) / 2;
  const long earlier = *std::min_element(after.begin() + warm, after.begin() + warm + half);
  const long later = *std::min_element(after.end() - half, after.end());
  const long growth = later - earlier;
  ScriptDriver::WriteLine(context.out, "soak memory, the lowest of each lap: " + figures.str());
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer keeps freed memory and grows its shadow and history with every thread's
  // accesses, so the floor rises under it whatever the app does; the walk itself still runs.
  ScriptDriver::WriteLine(context.out, "soak memory: not checked under ThreadSanitizer, which holds on to freed memory");
  (void)growth, (void)allowedKb;
  return CommandResult::Passed();
#endif
  if (growth > allowedKb)
    return CommandResult::Failed("the resident memory's floor rose by " + Megabytes(growth) +
                                 " from the earlier laps to the later ones (" + figures.str() + "), more than " +
                                 args[1] + " MB");
  return CommandResult::Passed();
}

CommandResult ExpectErrors(ScriptContext& context, SoakState& state) {
  std::lock_guard lock(state.mutex);
  std::ostringstream figures;
  figures << "soak errors: " << state.errorCount << " in all";
  for (std::size_t i = 0; i < state.expected.size(); ++i)
    figures << "; " << state.expectedCounts[i] << " \"" << state.expected[i] << "\"";
  figures << "; " << state.unexpectedCount << " unexpected";
  ScriptDriver::WriteLine(context.out, figures.str());
  if (state.unexpectedCount == 0) return CommandResult::Passed();
  std::string message = std::to_string(state.unexpectedCount) + " unexpected error lines, the first:";
  for (std::size_t i = 0; i < state.unexpected.size() && i < 10; ++i) message += "\n    " + state.unexpected[i];
  return CommandResult::Failed(message);
}

}  // namespace

void AddSoakScriptCommands(ScriptDriver& driver) {
  auto state = std::make_shared<SoakState>();
  driver.AddCommand("soak", {kUsage, Check,
                             [state](ScriptContext& context, const Args& args) -> CommandResult {
                               const std::string& sub = args[0];
                               if (sub == "lap") return Lap(context, *state, args);
                               if (sub == "home") return Home(context, *state, args);
                               if (sub == "expect-memory") return ExpectMemory(context, *state, args);
                               return ExpectErrors(context, *state);
                             },
                             [state](ScriptContext&, const Args& args) {
                               if (args[0] == "expect-errors") state->Expect(args);
                               state->Observe();
                             }});
}

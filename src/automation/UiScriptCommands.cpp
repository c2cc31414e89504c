#include "automation/UiScriptCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/GridScriptCommands.h"
#include "automation/ScriptDriver.h"
#include "automation/ScriptObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Display.h"
#include "platform/render/WindowSize.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace {

using Args = ScriptDriver::Args;
using namespace script;
using platform::Object;
using platform::Rect;
using platform::Vec2;

// Frames a scripted drag takes between press and release.
constexpr int kDragSteps = 8;

// PATH followed by `numbers` numbers.
std::function<CommandResult(const Args&)> PathAndNumbers(std::size_t numbers) {
  return [numbers](const Args& args) -> CommandResult {
    if (args.size() != 1 + numbers)
      return CommandResult::Failed("takes " + std::to_string(1 + numbers) + (numbers ? " arguments" : " argument") +
                                   ", found " + std::to_string(args.size()));
    if (CommandResult bad = CheckPath(args[0]); !bad) return bad;
    for (std::size_t i = 1; i <= numbers; ++i) {
      double value = 0;
      if (!ParseNumber(args[i], value)) return CommandResult::Failed("needs a number, found " + Quote(args[i]));
    }
    return CommandResult::Passed();
  };
}

// Why `object` is not visible on screen ("" when it is).
std::string WhyNotVisible(const Object& object) {
  if (object.IsDestroyed()) return "it has been destroyed";
  if (!object.ActiveInHierarchy()) {
    for (const Object* o = &object; o; o = o->Parent())
      if (!o->ActiveSelf()) return Quote(o->Path()) + " is inactive";
  }
  if (platform::DrawOrder::IsShown(object)) return "";
  bool underCanvas = false;
  for (const Object* o = &object; o; o = o->Parent())
    if (auto* canvas = o->GetComponent<platform::Canvas>()) {
      if (!canvas->Enabled()) return "the canvas on " + Quote(o->Path()) + " is disabled";
      underCanvas = true;
    }
  if (!underCanvas) return "it is under no canvas";
  const Rect rect = platform::Layout::ScreenRect(object);
  if (rect.width <= 0 || rect.height <= 0) return "its rectangle is empty (zero size or scale)";
  if (const Object* mask = platform::DrawOrder::ClippedAwayBy(object))
    return "it lies at " + FormatRect(rect) + ", wholly outside the viewport " + Quote(mask->Path()) + " at " +
           FormatRect(platform::Layout::ScreenRect(*mask));
  const Rect visible = platform::DrawOrder::VisibleRect(object);
  if (visible.width <= 0 || visible.height <= 0) return "it lies off the screen at " + FormatRect(rect);
  return "its graphics are switched off";
}

// The object at args[0], visible; or null with `why`.
Object* VisibleObject(ScriptContext& context, const Args& args, std::string& why) {
  Object* object = FindObject(context.engine, args[0], why);
  if (!object) return nullptr;
  if (std::string hidden = WhyNotVisible(*object); !hidden.empty()) {
    why = Quote(args[0]) + " is not visible: " + hidden;
    return nullptr;
  }
  return object;
}

CommandResult Drag(ScriptContext& context, const Args& args) {
  std::string why;
  Object* object = VisibleObject(context, args, why);
  if (!object) return CommandResult::Failed(why);
  const Vec2 start = platform::DrawOrder::VisibleRect(*object).Center();
  // Screenshot directions: y grows downwards, the canvas's upwards.
  const Vec2 delta{std::strtof(args[1].c_str(), nullptr), -std::strtof(args[2].c_str(), nullptr)};
  auto& events = context.display.Events();
  events.QueuePress(start);
  context.engine.RunFrame();
  for (int step = 1; step <= kDragSteps; ++step) {
    const float part = static_cast<float>(step) / kDragSteps;
    events.QueueMove({start.x + delta.x * part, start.y + delta.y * part});
    context.engine.RunFrame();
  }
  events.QueueRelease({start.x + delta.x, start.y + delta.y});
  events.QueueLeave();
  context.engine.RunFrame();
  return CommandResult::Passed();
}

CommandResult Scroll(ScriptContext& context, const Args& args) {
  std::string why;
  Object* object = VisibleObject(context, args, why);
  if (!object) return CommandResult::Failed(why);
  auto& events = context.display.Events();
  events.QueueScroll(platform::DrawOrder::VisibleRect(*object).Center(), std::strtof(args[1].c_str(), nullptr));
  events.QueueLeave();
  context.engine.RunFrame();
  return CommandResult::Passed();
}

// Scrolls each scroll view above the object, innermost first, by as little as brings the
// object wholly into its viewport, as a user scrolls until an entry shows: where it shows
// already, nothing moves.
CommandResult ScrollIntoView(ScriptContext& context, const Args& args) {
  std::string why;
  Object* object = FindObject(context.engine, args[0], why);
  // An entry of a recycling grid exists only while its row is near the viewport.
  if (!object) object = ShowGridEntry(context.engine, args[0], why);
  if (!object) return CommandResult::Failed(why);
  for (Object* o = object->Parent(); o; o = o->Parent()) {
    auto* view = o->GetComponent<platform::ScrollView>();
    if (view && view->Enabled()) view->ScrollIntoView(*object);
  }
  context.engine.RunFrame();
  return WhyNotVisible(*object).empty()
             ? CommandResult::Passed()
             : CommandResult::Failed(Quote(args[0]) + " is not visible: " + WhyNotVisible(*object));
}

CommandResult ResizeArgs(const Args& args) {
  if (args.size() != 1) return CommandResult::Failed("takes 1 argument, found " + std::to_string(args.size()));
  try {
    platform::ParseWindowSize(args[0]);
  } catch (const std::invalid_argument& error) {
    return CommandResult::Failed(error.what());
  }
  return CommandResult::Passed();
}

// The window (or the headless frame) resized, as a user turns the phone or drags the
// window's edge; the next frames see the new size.
CommandResult Resize(ScriptContext& context, const Args& args) {
  const platform::WindowSize size = platform::ParseWindowSize(args[0]);
  context.display.Resize(size.width, size.height);
  context.engine.RunFrame();
  return CommandResult::Passed();
}

void CollectButtons(Object& object, std::vector<Object*>& out) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
  if (object.GetComponent<platform::Button>() && platform::DrawOrder::IsShown(object)) out.push_back(&object);
  for (const auto& child : object.Children()) CollectButtons(*child, out);
}

// The part of `object` that its scroll views let show, whether or not it is on the screen.
Rect UnclippedByScreen(const Object& object) {
  Rect rect = platform::Layout::ScreenRect(object);
  for (const Object* o = object.Parent(); o; o = o->Parent())
    if (auto* view = o->GetComponent<platform::ScrollView>(); view && view->Enabled())
      rect = platform::Intersect(rect, platform::Layout::ScreenRect(view->Viewport()));
  return rect;
}

// Every shown button of the topmost scene (the newest but the persistent one) lies wholly
// on the screen, as far as its scroll views show it, and a tap at the middle of what shows
// reaches it: nothing drawn above it takes the click.
CommandResult ExpectReachable(ScriptContext& context, const Args&) {
  std::vector<Object*> buttons;
  const auto scenes = context.engine.Scenes().LoadedScenes();
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
    platform::Scene* scene = it->Get();
    if (!scene || scene->IsPersistent()) continue;
    for (Object* root : it->RootObjects()) CollectButtons(*root, buttons);
    break;
  }
  const Vec2 canvas = platform::Screen::CanvasSize();
  constexpr float kSlack = 0.5f;  // rounding of the canvas scale
  std::string problems;
  for (Object* button : buttons) {
    const Rect rect = UnclippedByScreen(*button);
    if (rect.width <= 0 || rect.height <= 0) continue;  // scrolled out of its view
    std::string problem;
    if (rect.x < -kSlack || rect.y < -kSlack || rect.x + rect.width > canvas.x + kSlack ||
        rect.y + rect.height > canvas.y + kSlack) {
      problem = "lies at " + FormatRect(rect) + ", not wholly on the screen";
    } else {
      const Vec2 centre = platform::DrawOrder::VisibleRect(*button).Center();
      Object* hit = context.display.Events().RaycastTop(centre);
      if (!hit || !SameLine(*hit, *button))
        problem = "is covered at " + FormatPoint(FlipY(centre)) + ": a tap would go to " +
                  (hit ? Quote(hit->Path()) : std::string("nothing"));
    }
    if (!problem.empty()) problems += (problems.empty() ? "" : "; ") + Quote(button->Path()) + " " + problem;
  }
  if (problems.empty()) return CommandResult::Passed();
  return CommandResult::Failed(problems);
}

CommandResult ExpectVisible(ScriptContext& context, const Args& args) {
  std::string why;
  if (VisibleObject(context, args, why)) return CommandResult::Passed();
  return CommandResult::Failed(why);
}

}  // namespace

void AddUiScriptCommands(ScriptDriver& driver) {
  driver.AddCommand("drag", {"drag PATH DX DY", PathAndNumbers(2), Drag});
  driver.AddCommand("scroll", {"scroll PATH DY", PathAndNumbers(1), Scroll});
  driver.AddCommand("scroll-into-view", {"scroll-into-view PATH", PathAndNumbers(0), ScrollIntoView});
  driver.AddCommand("resize", {"resize WIDTHxHEIGHT", ResizeArgs, Resize});
  driver.AddCommand("expect-reachable", {"expect-reachable",
                                         [](const Args& args) -> CommandResult {
                                           return args.empty() ? CommandResult::Passed()
                                                               : CommandResult::Failed("takes no arguments, found " +
                                                                                       std::to_string(args.size()));
                                         },
                                         ExpectReachable});
  driver.AddCommand("expect-visible", {"expect-visible PATH", PathAndNumbers(0), ExpectVisible});
}

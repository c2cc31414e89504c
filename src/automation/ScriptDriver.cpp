/*
 * Reads a script, checks all of it, then carries it out line by line against the running app. The
 * constructor fills the table of commands; LoadText splits the lines, looks their commands up and
 * runs their checks, and keeps the lines only if all are good. Run then works in three passes of
 * order: the prepare steps of the lines, the start of the log, the lines themselves up to the
 * first failure. The commands share the ScriptContext, and convert their arguments again without
 * checks because loading has already refused bad ones.
 */
#include "automation/ScriptDriver.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <utility>

#include "automation/GridScriptCommands.h"
#include "automation/ScriptLog.h"
#include "automation/ScriptObjects.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Display.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecyclingGrid.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using platform::Object;

namespace {

using Args = ScriptDriver::Args;
using namespace script;

// A check for commands whose arguments are only counted.
std::function<CommandResult(const Args&)> Takes(std::size_t count) {
  // The text starts with a verb because LoadText puts the command's name before it: a tap without
  // a path reads "tap takes 1 argument, found 0".
  return [count](const Args& args) -> CommandResult {
    if (args.size() == count) return CommandResult::Passed();
    return CommandResult::Failed("takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", found " +
                                 std::to_string(args.size()));
  };
}

// A relative path inside a root folder; failed with the problem otherwise.
CommandResult CheckRelative(const std::string& path) {
  std::filesystem::path p(path);
  if (path.empty()) return CommandResult::Failed("the file name is empty");
  // The root name is tested separately because a Windows path such as C:file has one without being
  // absolute.
  if (p.is_absolute() || p.has_root_name())
    return CommandResult::Failed("the file must be relative to its folder: " + Quote(path));
  // Normalising works on the text alone and does not look at the disk: a/../b becomes b and
  // passes, while a/../../b becomes ../b and is refused.
  auto normal = p.lexically_normal();
  if (normal.empty() || *normal.begin() == "..")
    return CommandResult::Failed("the file leaves its folder: " + Quote(path));
  return CommandResult::Passed();
}

// ---- object paths ----------------------------------------------------------------------

// Why `object` does not show ("" when it does).
std::string WhyHidden(const Object& object) {
  // The walk starts at the object itself, so the message names the nearest inactive one, which may
  // be a distant parent.
  if (!object.ActiveInHierarchy()) {
    for (const Object* o = &object; o; o = o->Parent())
      if (!o->ActiveSelf()) return Quote(o->Path()) + " is inactive";
    return "it is inactive";
  }
  // IsShown alone decides; what follows just looks for the likeliest reason to report, from the
  // most specific to the most general.
  if (platform::DrawOrder::IsShown(object)) return "";
  for (const Object* o = &object; o; o = o->Parent())
    if (auto* canvas = o->GetComponent<platform::Canvas>(); canvas && !canvas->Enabled())
      return "the canvas on " + Quote(o->Path()) + " is disabled";
  platform::Rect rect = platform::Layout::ScreenRect(object);
  if (rect.width <= 0 || rect.height <= 0) return "its rectangle is empty (zero size or scale)";
  return "it is under no canvas, or its graphics are switched off";
}

// The slider on the object at `path`, or null with `why`.
platform::Slider* FindSlider(ScriptContext& context, const std::string& path, std::string& why) {
  // `why` comes from FindObject when the object is missing and from here when it has no Slider, so
  // a caller can report it as it is.
  Object* object = FindObject(context.engine, path, why);
  if (!object) return nullptr;
  auto* slider = object->GetComponent<platform::Slider>();
  if (!slider) why = Quote(path) + " has no Slider";
  return slider;
}

// Checks PATH NUMBER with the path check `pathCheck` gives for one further argument.
template <typename PathCheck>
std::function<CommandResult(const Args&)> PathAndNumber(PathCheck pathCheck) {
  return [pathCheck](const Args& args) -> CommandResult {
    // A CommandResult is true when it passed, so !bad means that the check failed. Once this
    // passes there are exactly two arguments, which args[1] below relies on.
    if (CommandResult bad = pathCheck(1)(args); !bad) return bad;
    double value = 0;
    if (!ParseNumber(args[1], value)) return CommandResult::Failed("needs a number, found " + Quote(args[1]));
    return CommandResult::Passed();
  };
}

// A press in one frame and the release in the next, as a finger does.
void Tap(ScriptContext& context, platform::Vec2 at) {
  // The press and the release need a frame each, so that the app sees the button held before it is
  // let go. The leave follows the release in the same frame, so the pointer does not stay over the
  // spot.
  auto& events = context.display.Events();
  events.QueuePress(at);
  context.engine.RunFrame();
  events.QueueRelease(at);
  events.QueueLeave();
  context.engine.RunFrame();
}

// Writes one line for the object and then recurses into its children, two spaces deeper. The line
// is built in a stream of its own and written whole, before any line of a child.
void DumpObject(const Object& object, int depth, const platform::Display& display, std::ostream& sink) {
  std::ostringstream out;
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << Quote(object.Name())
      << (object.ActiveSelf() ? "" : " [inactive]") << (platform::DrawOrder::IsShown(object) ? " shown" : " hidden")
      << " rect " << FormatRect(platform::Layout::ScreenRect(object));
  for (const auto& component : object.Components()) {
    out << " | " << component->TypeName() << (component->Enabled() ? "" : " [off]");
    if (auto* text = dynamic_cast<platform::Text*>(component.get())) {
      out << " " << Quote(text->GetText());
      // The size is left out when the display answers 0 for the label.
      if (const int pixels = display.LabelPixelSize(*text)) out << " drawn " << pixels << "px";
    }
    if (auto* image = dynamic_cast<platform::Image*>(component.get()); image && image->GetSprite())
      out << " " << Quote(image->GetSprite()->AssetPath());
    if (auto* button = dynamic_cast<platform::Button*>(component.get()); button && !button->IsInteractable())
      out << " [not interactable]";
    if (auto* slider = dynamic_cast<platform::Slider*>(component.get())) out << " value " << slider->GetValue();
  }
  ScriptDriver::WriteLine(sink, out.str());
  // Sorting is done on a list of pointers, so a dump does not change the order of the real
  // children. Destroyed ones are dropped first and so reach neither the sort nor the recursion.
  std::vector<const Object*> children;
  for (const auto& child : object.Children())
    if (!child->IsDestroyed()) children.push_back(child.get());
  // A recycling grid's entries in the order of the items they show, its spare ones last.
  if (const auto* grid = object.GetComponent<platform::RecyclingGrid>())
    std::stable_sort(children.begin(), children.end(),
                     [grid](const Object* a, const Object* b) { return grid->PositionOf(*a) < grid->PositionOf(*b); });
  for (const Object* child : children) DumpObject(*child, depth + 1, display, sink);
}

}  // namespace

// ---- the driver ----------------------------------------------------------------------

ScriptDriver::ScriptDriver() { AddBuiltInCommands(); }

// Flushing after each line keeps the output complete up to the last line even if the app ends
// abruptly.
void ScriptDriver::WriteLine(std::ostream& out, const std::string& line) { out << line << '\n' << std::flush; }

// A name already in the table is replaced without notice, built-in commands included, as those are
// added first by the constructor.
void ScriptDriver::AddCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

// Splits a line into words and fails only on a quote left open. The line tap "Menu/Play Now" #
// start gives the two words tap and Menu/Play Now. Spaces, tabs and carriage returns separate
// words, and a line of nothing but these or a comment gives none.
bool ScriptDriver::Tokenize(const std::string& line, Args& words, std::string& problem) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Reached outside quotes only, so a # within a quoted argument is kept as text.
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // A backslash escapes just a quote or another backslash. Before anything else it stays in
        // the word, so \n remains two characters and does not become a line break.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        word += d;
      }
      if (!closed) {
        problem = "a quoted argument is not closed";
        return false;
      }
      // An empty pair of quotes still adds a word, which is how a script passes an empty argument.
      words.push_back(std::move(word));
    } else {
      // A bare word also ends at a #, so A#b gives A. A quote in its middle is an ordinary
      // character: a"b c" gives the words a"b and c", so an argument with spaces must be quoted
      // from its start.
      std::string word;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') word += line[i++];
      words.push_back(std::move(word));
    }
  }
  return true;
}

// A file that cannot be read within the size limit is reported and answers false without touching
// the lines of an earlier load. The path becomes the script's name in messages.
bool ScriptDriver::Load(const std::filesystem::path& file, std::ostream& errors) {
  std::string text;
  try {
    text = platform::ReadBoundedFile(file, platform::kMaxTextFileBytes);
  } catch (const platform::BoundedInputError& error) {
    errors << "the script " << error.what() << "\n";
    return false;
  }
  return LoadText(text, file.string(), errors);
}

// Goes on after a bad line so that one load reports all the problems, each with its line number.
// The lines of an earlier load are dropped at the start, whatever the outcome.
bool ScriptDriver::LoadText(const std::string& text, const std::string& name, std::ostream& errors) {
  name_ = name;
  lines_.clear();
  bool good = true;
  std::istringstream in(text);
  std::string raw;
  // Blank lines and comments are counted too, so the numbers match those an editor shows.
  for (int number = 1; std::getline(in, raw); ++number) {
    // Tokenize skips a carriage return between words by itself; it is removed here because `raw`
    // is also printed in messages.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    Args words;
    std::string problem;
    if (!Tokenize(raw, words, problem)) {
      errors << name << ":" << number << ": " << problem << ": " << raw << "\n";
      good = false;
      continue;
    }
    if (words.empty()) continue;
    // The first word is the command and the rest are its arguments; the test for an empty list
    // above is what makes front() and begin() + 1 valid.
    Line line{number, raw, words.front(), Args(words.begin() + 1, words.end())};
    auto command = commands_.find(line.command);
    if (command == commands_.end()) {
      errors << name << ":" << number << ": unknown command " << Quote(line.command) << ": " << raw << "\n";
      good = false;
      continue;
    }
    // Checking at load time means that a mistake in the last line shows at once and not after a
    // long run.
    if (const CommandResult bad = command->second.check(line.args); !bad) {
      errors << name << ":" << number << ": " << line.command << " " << bad.Failure()
             << " (usage: " << command->second.usage << "): " << raw << "\n";
      good = false;
      continue;
    }
    lines_.push_back(std::move(line));
  }
  // A script with a bad line must not run in part. Run on the emptied list would answer kPassed,
  // so the caller has to heed the result of the load.
  if (!good) lines_.clear();
  return good;
}

// Carries out the loaded lines in order and stops at the first that fails. A script without lines
// passes.
int ScriptDriver::Run(ScriptContext& context, std::ostream& errors) const {
  ScriptLog log;
  // The log lives on this stack frame, so the context must not keep pointing to it. Restore puts
  // the previous one back on each way out, exceptions included, and is destroyed before the log
  // because it is declared after it.
  ScriptLog* previous = std::exchange(context.log, &log);
  struct Restore {
    ScriptContext& context;
    ScriptLog* previous;
    ~Restore() { context.log = previous; }
  } restore{context, previous};
  // All patterns are registered before the log starts, so a line logged early in the run can still
  // answer an expectation that stands much later in the script. at() finds its command, since
  // LoadText kept just lines with a known one.
  for (const Line& line : lines_)
    if (const auto& prepare = commands_.at(line.command).prepare) prepare(context, line.args);
  log.Start();

  for (const Line& line : lines_) {
    // Tested before a line and not after it, so a script whose last line makes the app quit still
    // passes.
    if (context.engine.QuitRequested()) {
      errors << name_ << ":" << line.number << ": the app quit before this line: " << line.text << std::endl;
      return kFailed;
    }
    CommandResult result = CommandResult::Passed();
    // An exception fails the line like any other problem and is reported with its number;
    // create_directories in screenshot, for one, can throw.
    try {
      result = commands_.at(line.command).run(context, line.args);
    } catch (const std::exception& error) {
      result = CommandResult::Failed(std::string("the command failed: ") + error.what());
    }
    // Commands added from elsewhere may write without flushing.
    context.out.flush();
    if (!result) {
      // std::endl flushes, so the reason is written out before the caller acts on the failure.
      errors << name_ << ":" << line.number << ": " << line.text << "\n  " << result.Failure() << std::endl;
      return kFailed;
    }
  }
  return kPassed;
}

// An entry holds the usage, the check done at load time and the run; the log commands add a fourth
// part, the prepare step that Run calls first. The small lambdas between the entries are shared by
// several commands and are captured by copy, since they go out of scope when this method ends.
void ScriptDriver::AddBuiltInCommands() {
  AddCommand("wait", {"wait SECONDS",
                      [](const Args& args) -> CommandResult {
                        double seconds = 0;
                        // The test of the count comes first, so args[0] is not read when there is
                        // no argument.
                        if (args.size() != 1 || !ParseNumber(args[0], seconds) || seconds < 0 || seconds > 86400)
                          return CommandResult::Failed("needs one number of seconds from 0 to 86400");
                        return CommandResult::Passed();
                      },
                      [](ScriptContext& context, const Args& args) -> CommandResult {
                        // Frame time: the manual clock headless, the real one in a window.
                        context.engine.RunFor(std::strtod(args[0].c_str(), nullptr));
                        return CommandResult::Passed();
                      }});
  AddCommand("frames", {"frames N",
                        [](const Args& args) -> CommandResult {
                          long count = 0;
                          // The upper limit also keeps the count within an int, to which the run
                          // casts it.
                          if (args.size() != 1 || !ParseCount(args[0], count) || count > 10'000'000)
                            return CommandResult::Failed("needs one whole number from 0 to 10000000");
                          return CommandResult::Passed();
                        },
                        [](ScriptContext& context, const Args& args) -> CommandResult {
                          context.engine.RunFrames(static_cast<int>(std::strtol(args[0].c_str(), nullptr, 10)));
                          return CommandResult::Passed();
                        }});
  // Makes a check for a path followed by `extra` further arguments: 0 for tap, 1 for expect-text.
  // PathAndNumber takes this maker itself and calls it with 1. The count is checked first, so
  // args[0] exists when the path is looked at.
  auto pathCheck = [](std::size_t extra) {
    return [extra](const Args& args) -> CommandResult {
      if (CommandResult bad = Takes(1 + extra)(args); !bad) return bad;
      return CheckPath(args[0]);
    };
  };
  // Fails instead of pressing when a user could not reach the object: when it is missing, hidden
  // or covered at its centre. Passing says that the press was made there, not that anything came
  // of it.
  AddCommand("tap", {"tap PATH", pathCheck(0), [](ScriptContext& context, const Args& args) -> CommandResult {
                       std::string why;
                       Object* object = FindObject(context.engine, args[0], why);
                       if (!object) return CommandResult::Failed(why);
                       if (std::string hidden = WhyHidden(*object); !hidden.empty())
                         return CommandResult::Failed(Quote(args[0]) + " is not shown: " + hidden);
                       const platform::Vec2 centre = platform::Layout::ScreenRect(*object).Center();
                       // The same hit test as the press: something drawn above would take it.
                       Object* hit = context.display.Events().RaycastTop(centre);
                       // No hit at all does not fail the line; SameLine decides which other
                       // objects may take the press for this one. The point is flipped for the
                       // message so that it has the top-left origin tap-at uses.
                       if (hit && !SameLine(*hit, *object))
                         return CommandResult::Failed(Quote(args[0]) + " is covered at " + FormatPoint(FlipY(centre)) +
                                                      ": the click would go to " + Quote(hit->Path()) +
                                                      ", which is above it");
                       Tap(context, centre);
                       return CommandResult::Passed();
                     }});
  AddCommand("tap-at",
             {"tap-at X Y",
              [](const Args& args) -> CommandResult {
                // The numbers are parsed here only to refuse bad ones; the run converts the text
                // again.
                double x = 0, y = 0;
                if (args.size() != 2 || !ParseNumber(args[0], x) || !ParseNumber(args[1], y))
                  return CommandResult::Failed(
                      "needs two numbers (canvas units: pixels of a reference-size screenshot, origin top left)");
                return CommandResult::Passed();
              },
              [](ScriptContext& context, const Args& args) -> CommandResult {
                // The script counts y from the top and the events from the bottom, hence the flip.
                // Unlike tap, this looks at nothing under the point and passes whatever receives
                // the press.
                Tap(context, FlipY({std::strtof(args[0].c_str(), nullptr), std::strtof(args[1].c_str(), nullptr)}));
                return CommandResult::Passed();
              }});
  // Drags the handle through the event system instead of setting the value, so the slider reacts
  // as it does to a user. It does not look at the value reached; expect-value is there for that.
  AddCommand("slide", {"slide PATH VALUE", PathAndNumber(pathCheck),
                       [](ScriptContext& context, const Args& args) -> CommandResult {
                         std::string why;
                         platform::Slider* slider = FindSlider(context, args[0], why);
                         if (!slider) return CommandResult::Failed(why);
                         const Object& object = slider->GetObject();
                         if (std::string hidden = WhyHidden(object); !hidden.empty())
                           return CommandResult::Failed(Quote(args[0]) + " is not shown: " + hidden);
                         const float wanted = std::strtof(args[1].c_str(), nullptr);
                         const float low = slider->GetMinValue();
                         const float span = slider->GetMaxValue() - low;
                         const platform::Rect rect = platform::Layout::ScreenRect(object);
                         // Takes the slider as running from left to right over its whole
                         // rectangle. With values 0 to 10 and a rectangle at x 100 of width 200,
                         // the value 2.5 gives the fraction 0.25 and x 150. Values outside the
                         // range land on the nearer end, and a slider with equal ends uses the
                         // left edge instead of dividing by zero.
                         auto xOf = [&](float value) {
                           float fraction = span == 0 ? 0 : std::clamp((value - low) / span, 0.0f, 1.0f);
                           return rect.x + fraction * rect.width;
                         };
                         const float y = rect.y + rect.height / 2;
                         // As a user drags: from the handle's place to the wanted one.
                         auto& events = context.display.Events();
                         // Press, move and release take a frame each, so that the slider handles
                         // the drag between the two.
                         events.QueuePress({xOf(slider->GetValue()), y});
                         context.engine.RunFrame();
                         events.QueueMove({xOf(wanted), y});
                         context.engine.RunFrame();
                         events.QueueRelease({xOf(wanted), y});
                         events.QueueLeave();
                         context.engine.RunFrame();
                         return CommandResult::Passed();
                       }});
  AddCommand("expect-scene",
             {"expect-scene NAME", Takes(1), [](ScriptContext& context, const Args& args) -> CommandResult {
                std::vector<std::string> names;
                // The names passed on the way are gathered for the message, which lists what is
                // loaded when nothing matches.
                for (const auto& handle : context.engine.Scenes().LoadedScenes()) {
                  if (handle.Name() == args[0]) return CommandResult::Passed();
                  names.push_back(Quote(handle.Name()));
                }
                return CommandResult::Failed("no scene " + Quote(args[0]) + " is loaded (loaded: " + Join(names) + ")");
              }});
  AddCommand("expect-no-scene",
             {"expect-no-scene NAME", Takes(1), [](ScriptContext& context, const Args& args) -> CommandResult {
                for (const auto& handle : context.engine.Scenes().LoadedScenes())
                  if (handle.Name() == args[0])
                    return CommandResult::Failed("the scene " + Quote(args[0]) + " is loaded");
                return CommandResult::Passed();
              }});
  AddCommand("expect-visible",
             {"expect-visible PATH", pathCheck(0), [](ScriptContext& context, const Args& args) -> CommandResult {
                std::string why;
                Object* object = FindObject(context.engine, args[0], why);
                if (!object) return CommandResult::Failed(why);
                // An empty reason means shown, here and in expect-hidden.
                std::string hidden = WhyHidden(*object);
                return hidden.empty() ? CommandResult::Passed()
                                      : CommandResult::Failed(Quote(args[0]) + " is hidden: " + hidden);
              }});
  AddCommand("expect-hidden",
             {"expect-hidden PATH", pathCheck(0), [](ScriptContext& context, const Args& args) -> CommandResult {
                std::string why;
                Object* object = FindObject(context.engine, args[0], why);
                // A missing object is no proof that it is hidden, as a mistyped path would then
                // pass. The exception is an item of a recycling grid that merely has no entry at
                // present.
                if (!object)
                  return IsGridItemWithoutEntry(context.engine, args[0]) ? CommandResult::Passed()
                                                                         : CommandResult::Failed(why);
                if (!WhyHidden(*object).empty()) return CommandResult::Passed();
                return CommandResult::Failed(Quote(args[0]) + " is shown at " +
                                             FormatRect(platform::Layout::ScreenRect(*object)));
              }});
  AddCommand("expect-text",
             {"expect-text PATH \"TEXT\"", pathCheck(1), [](ScriptContext& context, const Args& args) -> CommandResult {
                std::string why;
                Object* object = FindObject(context.engine, args[0], why);
                if (!object) return CommandResult::Failed(why);
                auto* label = object->GetComponent<platform::Text>();
                if (!label) return CommandResult::Failed(Quote(args[0]) + " has no Text");
                // The whole text must be equal, including case and spaces. Whether the label is
                // shown is not asked, so a script that cares needs expect-visible as well.
                if (label->GetText() == args[1]) return CommandResult::Passed();
                return CommandResult::Failed("saw " + Quote(label->GetText()));
              }});
  // [LEVEL] "TEXT": the level is the first of two words.
  struct LogPattern {
    // Empty when the script's line names no level.
    std::optional<ScriptLog::Level> level;
    std::string text;
  };
  // `textAt` is the index of TEXT, 0 without a level and 1 after one. The line expect-log-count
  // error "lost" 2 has three arguments, so its 3 - 2 gives 1 and args[0] is read as the level.
  auto patternOf = [](const Args& args, std::size_t textAt) {
    return LogPattern{textAt == 1 ? ScriptLog::ParseLevel(args[0]) : std::nullopt, args[textAt]};
  };
  auto describe = [](const LogPattern& pattern) {
    return (pattern.level ? std::string(ScriptLog::LevelName(*pattern.level)) + " " : std::string()) +
           Quote(pattern.text);
  };
  // `words` counts the arguments without the level. A single word is therefore the text even if it
  // spells a level: expect-log error looks for the text error.
  auto levelCheck = [](const Args& args, std::size_t words) -> CommandResult {
    if (args.size() != words && args.size() != words + 1)
      return CommandResult::Failed("takes " + std::to_string(words) + " or " + std::to_string(words + 1) +
                                   " arguments, found " + std::to_string(args.size()));
    if (args.size() == words + 1 && !ScriptLog::ParseLevel(args[0]))
      return CommandResult::Failed("names the level info, warning or error, found " + Quote(args[0]));
    return CommandResult::Passed();
  };
  // Makes the prepare step. Its pattern is worked out just as in the run, so both ask Watch for
  // the same level and text; a change to one needs the same change in the other.
  auto watch = [patternOf](std::size_t words) {
    return [patternOf, words](ScriptContext& context, const Args& args) {
      LogPattern pattern = patternOf(args, args.size() - words);
      context.log->Watch(pattern.level, pattern.text);
    };
  };
  AddCommand(
      "expect-log",
      {"expect-log [info|warning|error] \"TEXT\"", [levelCheck](const Args& args) { return levelCheck(args, 1); },
       [patternOf, describe](ScriptContext& context, const Args& args) -> CommandResult {
         LogPattern pattern = patternOf(args, args.size() - 1);
         // Looks at what is logged so far and runs no frame, so a script must wait first for a
         // line that comes later. A match is used up: the same expectation again needs a newer
         // line.
         if (context.log->TakeNext(context.log->Watch(pattern.level, pattern.text))) return CommandResult::Passed();
         std::string recent;
         for (const std::string& line : context.log->Recent()) recent += "\n    " + line;
         return CommandResult::Failed("no log line since the last match holds " + describe(pattern) +
                                      "; the last lines:" + (recent.empty() ? " none" : recent));
       },
       watch(1)});
  AddCommand("expect-no-log", {"expect-no-log [info|warning|error] \"TEXT\"",
                               [levelCheck](const Args& args) { return levelCheck(args, 1); },
                               [patternOf](ScriptContext& context, const Args& args) -> CommandResult {
                                 LogPattern pattern = patternOf(args, args.size() - 1);
                                 // Asks with PeekNext where expect-log uses TakeNext, as this
                                 // command only looks and has no line to use up.
                                 if (auto line = context.log->PeekNext(context.log->Watch(pattern.level, pattern.text)))
                                   return CommandResult::Failed("the log has " + Quote(*line));
                                 return CommandResult::Passed();
                               },
                               watch(1)});
  AddCommand("expect-log-count",
             {"expect-log-count [info|warning|error] \"TEXT\" N",
              [levelCheck](const Args& args) -> CommandResult {
                // Passing this means at least two arguments, so the last is N and not the text.
                if (CommandResult bad = levelCheck(args, 2); !bad) return bad;
                long count = 0;
                if (!ParseCount(args.back(), count))
                  return CommandResult::Failed("needs a whole number of lines, found " + Quote(args.back()));
                return CommandResult::Passed();
              },
              [patternOf, describe](ScriptContext& context, const Args& args) -> CommandResult {
                LogPattern pattern = patternOf(args, args.size() - 2);
                const std::uint64_t wanted = std::strtoull(args.back().c_str(), nullptr, 10);
                const std::uint64_t seen = context.log->Count(context.log->Watch(pattern.level, pattern.text));
                // The number must be exact and is not a minimum; 0 asserts that no line of the run
                // so far holds the text.
                if (seen == wanted) return CommandResult::Passed();
                return CommandResult::Failed(std::to_string(seen) + " log line" + (seen == 1 ? "" : "s") +
                                             " of the run hold " + describe(pattern) + ", not " +
                                             std::to_string(wanted));
              },
              watch(2)});
  AddCommand("expect-value", {"expect-value PATH N", PathAndNumber(pathCheck),
                              [](ScriptContext& context, const Args& args) -> CommandResult {
                                std::string why;
                                platform::Slider* slider = FindSlider(context, args[0], why);
                                if (!slider) return CommandResult::Failed(why);
                                // The allowed difference is 0.0001 up to a wanted value of 1 and
                                // grows with it beyond: for 250 it is 0.025.
                                const double wanted = std::strtod(args[1].c_str(), nullptr);
                                const double value = slider->GetValue();
                                // Slider values are floats: a script's "0.1" need not be exact.
                                if (std::abs(value - wanted) <= 1e-4 * std::max(1.0, std::abs(wanted)))
                                  return CommandResult::Passed();
                                std::ostringstream seen;
                                seen << "the slider's value is " << value;
                                return CommandResult::Failed(seen.str());
                              }});
  // Shared by expect-file and expect-no-file. The folder's name is settled here, so fileIn can
  // take anything but data to mean pictures.
  auto fileCheck = [](const Args& args) -> CommandResult {
    if (CommandResult bad = Takes(2)(args); !bad) return bad;
    if (args[0] != "data" && args[0] != "pictures")
      return CommandResult::Failed("names the folder data or pictures, found " + Quote(args[0]));
    return CheckRelative(args[1]);
  };
  // Normalised in the same way as in CheckRelative, so the path used is the one that was judged:
  // a/../b.txt is looked up as b.txt in the folder.
  auto fileIn = [](const ScriptContext& context, const Args& args) {
    return (args[0] == "data" ? context.data : context.pictures) / std::filesystem::path(args[1]).lexically_normal();
  };
  AddCommand("expect-file", {"expect-file data|pictures \"RELATIVE\"", fileCheck,
                             [fileIn](ScriptContext& context, const Args& args) -> CommandResult {
                               std::error_code error;
                               auto file = fileIn(context, args);
                               // A folder of that name does not count. The overload with an error
                               // code reports a failed lookup as false instead of throwing.
                               if (!std::filesystem::is_regular_file(file, error))
                                 return CommandResult::Failed("there is no file " + file.string());
                               // The files found are kept in the context, one list for each
                               // folder; a file expected twice is entered once.
                               auto& found = args[0] == "data" ? context.dataFilesFound : context.pictureFilesFound;
                               if (std::find(found.begin(), found.end(), file) == found.end()) found.push_back(file);
                               return CommandResult::Passed();
                             }});
  AddCommand("expect-no-file", {"expect-no-file data|pictures \"RELATIVE\"", fileCheck,
                                [fileIn](ScriptContext& context, const Args& args) -> CommandResult {
                                  std::error_code error;
                                  auto file = fileIn(context, args);
                                  // Anything of that name fails the line, a folder too, so this is
                                  // not the exact opposite of expect-file: where a folder has the
                                  // name, both fail.
                                  if (!std::filesystem::exists(file, error)) return CommandResult::Passed();
                                  return CommandResult::Failed("the file " + file.string() + " exists");
                                }});
  AddCommand("screenshot", {"screenshot FILE", Takes(1), [](ScriptContext& context, const Args& args) -> CommandResult {
                              std::filesystem::path file(args[0]);
                              // An absolute name is used as it stands, and so is a relative one
                              // when no screenshot folder is set.
                              if (file.is_relative() && !context.screenshots.empty()) file = context.screenshots / file;
                              // A bare file name has no parent path, and there is then no folder
                              // to create.
                              if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
                              context.display.Screenshot(file);
                              // Recorded after the display has returned, so a screenshot that
                              // throws does not enter the list.
                              context.screenshotsWritten.push_back(file);
                              WriteLine(context.out, "screenshot " + file.string());
                              return CommandResult::Passed();
                            }});
  AddCommand("dump", {"dump", Takes(0), [](ScriptContext& context, const Args&) -> CommandResult {
                        for (const auto& handle : context.engine.Scenes().LoadedScenes()) {
                          platform::Scene* scene = handle.Get();
                          // A handle may no longer lead to a scene; such a one is passed over.
                          if (!scene) continue;
                          WriteLine(context.out, "scene " + Quote(scene->Name()) +
                                                     (scene->IsPersistent() ? " (persistent)" : ""));
                          // Roots start at depth 1, so they stand two spaces in below the line of
                          // their scene.
                          for (const auto& root : scene->Roots())
                            if (!root->IsDestroyed()) DumpObject(*root, 1, context.display, context.out);
                        }
                        return CommandResult::Passed();
                      }});
}

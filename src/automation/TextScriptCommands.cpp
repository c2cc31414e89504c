/*
 * Drives text fields by queueing text, composition and key events on the display, then running one
 * engine frame to have them handled. The events name no field, so the commands that enter text go
 * through EditField first to put the focus in place; the one that compares a value needs only
 * FindField. PathAndText builds the argument check for all four commands, and their run steps
 * index the arguments relying on it.
 */
#include "automation/TextScriptCommands.h"

#include "automation/ScriptDriver.h"
#include "automation/ScriptObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Display.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextBoundaries.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"

namespace {

using Args = ScriptDriver::Args;

// Returns null with the reason in `why` both when no object is found and when the object has no
// TextField. It leaves the focus alone, so it also serves to read a field that cannot edit.
platform::TextField* FindField(ScriptContext& context, const std::string& path, std::string& why) {
  platform::Object* object = script::FindObject(context.engine, path, why);
  if (!object) return nullptr;
  auto* field = object->GetComponent<platform::TextField>();
  if (!field) why = script::Quote(path) + " has no TextField";
  return field;
}

// The field at `path`, focused and editing; null with `why` when it cannot edit.
platform::TextField* EditField(ScriptContext& context, const std::string& path, std::string& why) {
  platform::TextField* field = FindField(context, path, why);
  if (!field) return nullptr;
  // A field that is already editing is not focused again. Otherwise IsEditing is read once more
  // afterwards, as that is how a refused focus shows.
  if (!field->IsEditing()) platform::KeyboardFocus::Of(context.engine).Focus(&field->GetObject());
  if (field->IsEditing()) return field;
  why = script::Quote(path) + " cannot edit (hidden, not interactable, or not on the topmost scene)";
  return nullptr;
}

// Builds a check for exactly two arguments, or two or three when `caret` is true. The name is
// captured by value because the returned function outlives this call.
std::function<CommandResult(const Args&)> PathAndText(const std::string& name, bool caret = false) {
  return [name, caret](const Args& args) -> CommandResult {
    if (args.size() != 2 && !(caret && args.size() == 3))
      return CommandResult::Failed(name + (caret ? " takes a path, a text and an optional caret" : " takes a path and a text"));
    // Three arguments get this far only when a caret is allowed; the parsed number is dropped here
    // and read again by the run step.
    if (long ignored = 0; args.size() == 3 && !script::ParseCount(args[2], ignored))
      return CommandResult::Failed("the caret must be a whole number of zero or more");
    return script::CheckPath(args[0]);
  };
}

}  // namespace

void AddTextScriptCommands(ScriptDriver& driver) {
  driver.AddCommand("type", {"type PATH \"TEXT\"", PathAndText("type"),
                             [](ScriptContext& context, const Args& args) -> CommandResult {
                               std::string why;
                               if (!EditField(context, args[0], why)) return CommandResult::Failed(why);
                               // The boundaries enclose the characters, so "abc" has 0, 1, 2, 3
                               // and yields three one-character events. Cutting there keeps a
                               // character of several bytes in one piece.
                               const auto boundaries = platform::text::CharacterBoundaries(args[1]);
                               // Written as i + 1 < size because size - 1 would wrap round to a
                               // huge unsigned value if the list were empty.
                               for (std::size_t i = 0; i + 1 < boundaries.size(); ++i)
                                 context.display.Events().QueueText(
                                     args[1].substr(boundaries[i], boundaries[i + 1] - boundaries[i]));
                               context.engine.RunFrame();
                               return CommandResult::Passed();
                             }});
  driver.AddCommand("compose", {"compose PATH \"TEXT\" [CARET]", PathAndText("compose", true),
                                [](ScriptContext& context, const Args& args) -> CommandResult {
                                  std::string why;
                                  if (!EditField(context, args[0], why)) return CommandResult::Failed(why);
                                  // Without a CARET argument the caret goes to the end of the
                                  // composition, counted in code points and not in bytes.
                                  long caret = static_cast<long>(platform::text::CountCodePoints(args[1]));
                                  if (args.size() == 3) script::ParseCount(args[2], caret);
                                  context.display.Events().QueueComposition(args[1], static_cast<int>(caret));
                                  context.engine.RunFrame();
                                  return CommandResult::Passed();
                                }});
  driver.AddCommand("paste", {"paste PATH \"TEXT\"", PathAndText("paste"),
                              [](ScriptContext& context, const Args& args) -> CommandResult {
                                std::string why;
                                if (!EditField(context, args[0], why)) return CommandResult::Failed(why);
                                // The clipboard must be filled before the frame runs, since the
                                // paste key carries no text of its own. TEXT replaces what the
                                // clipboard held.
                                platform::TextInput::Of(context.engine).WriteClipboard(args[1]);
                                context.display.Events().QueueKey(platform::Key::Paste);
                                context.engine.RunFrame();
                                return CommandResult::Passed();
                              }});
  driver.AddCommand("expect-field", {"expect-field PATH \"TEXT\"", PathAndText("expect-field"),
                                     [](ScriptContext& context, const Args& args) -> CommandResult {
                                       std::string why;
                                       platform::TextField* field = FindField(context, args[0], why);
                                       if (!field) return CommandResult::Failed(why);
                                       return field->GetText() == args[1] ? CommandResult::Passed()
                                                                          : CommandResult::Failed("saw " + script::Quote(field->GetText()));
                                     }});
}

/*
 * Adds three script commands for driving the interface without a pointer: "back" and "key" queue
 * an input event and run one frame, and "expect-focus" compares the focused object's path with the
 * one given. Each command is a usage text, a check of its arguments and an action. The actions use
 * their arguments untested, so the check has to come first.
 */
#include "automation/BackScriptCommand.h"

#include "automation/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Display.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/KeyboardFocus.h"

void AddBackScriptCommand(ScriptDriver& driver) {
  driver.AddCommand("back", {"back",
                             [](const ScriptDriver::Args& args) -> CommandResult {
                               return args.empty() ? CommandResult::Passed()
                                                   : CommandResult::Failed("back takes no arguments");
                             },
                             [](ScriptContext& context, const ScriptDriver::Args&) -> CommandResult {
                               context.display.Events().QueueBack();
                               // Queueing only stores the event; the frame run here gives the
                               // engine its turn to handle it before the script's next command.
                               context.engine.RunFrame();
                               return CommandResult::Passed();
                             }});
  // This list is only the usage text. The names accepted are those KeyFromName knows, so the two
  // have to be kept in step by hand.
  driver.AddCommand("key", {"key tab|shift-tab|up|down|left|right|enter|space|pageup|pagedown|home|end|backspace|delete|paste",
                            [](const ScriptDriver::Args& args) -> CommandResult {
                              if (args.size() != 1) return CommandResult::Failed("key takes one key name");
                              return platform::KeyFromName(args[0])
                                         ? CommandResult::Passed()
                                         : CommandResult::Failed("unknown key \"" + args[0] + "\"");
                            },
                            [](ScriptContext& context, const ScriptDriver::Args& args) -> CommandResult {
                              // The result is dereferenced without a test, which holds only
                              // because the check above refuses a name that KeyFromName doesn't
                              // know.
                              context.display.Events().QueueKey(*platform::KeyFromName(args[0]));
                              context.engine.RunFrame();
                              return CommandResult::Passed();
                            }});
  driver.AddCommand("expect-focus", {"expect-focus PATH|none",
                                     [](const ScriptDriver::Args& args) -> CommandResult {
                                       return args.size() == 1
                                                  ? CommandResult::Passed()
                                                  : CommandResult::Failed("expect-focus takes one path, or none");
                                     },
                                     [](ScriptContext& context, const ScriptDriver::Args& args) -> CommandResult {
                                       // No frame is run here, so the focus is read as the
                                       // commands before left it.
                                       platform::Object* focused =
                                           platform::KeyboardFocus::Of(context.engine).Focused();
                                       // A null focus becomes the word "none", so "expect-focus
                                       // none" passes through the same comparison as a path.
                                       const std::string seen = focused ? focused->Path() : "none";
                                       // The whole path must match exactly; the last part of it
                                       // alone isn't enough.
                                       return seen == args[0] ? CommandResult::Passed()
                                                              : CommandResult::Failed("the focus is on " + seen);
                                     }});
}

/*
 * Adds three script commands for input without a pointer: "back" and "key" queue a press and run a
 * frame, and "expect-focus" compares the focused object with a path. Each is a usage text, a check
 * of the arguments and an action; an empty answer means success and other text is the reason for
 * failure.
 */
#include "app/BackScriptCommand.h"

#include "app/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/KeyboardFocus.h"

void AddBackScriptCommand(ScriptDriver& driver) {
  driver.AddCommand("back", {"back",
                             [](const ScriptDriver::Args& args) -> std::string {
                               return args.empty() ? "" : "back takes no arguments";
                             },
                             [](ScriptContext& context, const ScriptDriver::Args&) -> std::string {
                               // The press is queued before the frame runs, so that very frame can
                               // handle it.
                               context.display.Events().QueueBack();
                               context.engine.RunFrame();
                               return "";
                             }});
  driver.AddCommand("key", {"key tab|shift-tab|up|down|left|right|enter|space|pageup|pagedown|home|end",
                            [](const ScriptDriver::Args& args) -> std::string {
                              if (args.size() != 1) return "key takes one key name";
                              return platform::KeyFromName(args[0]) ? "" : "unknown key \"" + args[0] + "\"";
                            },
                            [](ScriptContext& context, const ScriptDriver::Args& args) -> std::string {
                              // KeyFromName's answer is dereferenced untested; this holds because
                              // the check above refuses names it does not know.
                              context.display.Events().QueueKey(*platform::KeyFromName(args[0]));
                              context.engine.RunFrame();
                              return "";
                            }});
  driver.AddCommand("expect-focus", {"expect-focus PATH|none",
                                     [](const ScriptDriver::Args& args) -> std::string {
                                       return args.size() == 1 ? "" : "expect-focus takes one path, or none";
                                     },
                                     [](ScriptContext& context, const ScriptDriver::Args& args) -> std::string {
                                       platform::Object* focused =
                                           platform::KeyboardFocus::Of(context.engine).Focused();
                                       // The comparison is by exact text, and the word "none"
                                       // stands for no focus. No frame runs here, so it sees the
                                       // focus as the earlier commands left it.
                                       const std::string seen = focused ? focused->Path() : "none";
                                       return seen == args[0] ? "" : "the focus is on " + seen;
                                     }});
}

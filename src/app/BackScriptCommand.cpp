#include "app/BackScriptCommand.h"

#include "app/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/ui/EventSystem.h"

void AddBackScriptCommand(ScriptDriver& driver) {
  driver.AddCommand("back", {"back",
                             [](const ScriptDriver::Args& args) -> std::string {
                               return args.empty() ? "" : "back takes no arguments";
                             },
                             [](ScriptContext& context, const ScriptDriver::Args&) -> std::string {
                               context.display.Events().QueueBack();
                               context.engine.RunFrame();
                               return "";
                             }});
}

// The script parser with every command the app registers: any text loads or is reported.
#include <sstream>

#include "FuzzSupport.h"
#include "automation/ScriptCommands.h"
#include "automation/ScriptDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptDriver driver;
  AddScriptCommands(driver);
  std::ostringstream errors;
  if (!driver.LoadText(fuzzsupport::Text(data, size), "fuzz.script", errors) && errors.str().empty()) __builtin_trap();
  return 0;
}

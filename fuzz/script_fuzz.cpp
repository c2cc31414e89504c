// The script parser with every command the app registers: any text loads or is reported.
#include <sstream>

#include "FuzzSupport.h"
#include "app/App.h"
#include "app/ScriptDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptDriver driver;
  AddAppScriptCommands(driver);
  std::ostringstream errors;
  if (!driver.LoadText(fuzzsupport::Text(data, size), "fuzz.script", errors) && errors.str().empty()) __builtin_trap();
  return 0;
}

// The scene reader and the validator's list of problems on the same file must agree: a
// file reads exactly when it has no problems, and a bad one fails with a SceneFormatError.
#include "FuzzSupport.h"
#include "ReaderAgreement.h"
#include "app/RegisterComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterComponents();
    return true;
  }();
  (void)registered;
  const auto assets = fuzzsupport::Scratch() / "assets";
  const auto file = assets / "scenes/Fuzz.scene.json";
  fuzzsupport::Write(file, fuzzsupport::Text(data, size));
  platform::SceneReader reader(platform::ComponentRegistry::Global(), assets);
  fuzzsupport::TrapUnlessReaderAgrees(reader, file);
  return 0;
}

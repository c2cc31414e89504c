// Prefab files and their instances: the input is a prefab file (after a line "--scene--",
// the scene that instances it; else a fixed scene instancing it twice with overrides,
// and through a second prefab that instances it in turn). The reader and the validator's
// list of problems must agree on the scene, and a bad prefab fails with a SceneFormatError.
#include "FuzzSupport.h"
#include "ReaderAgreement.h"
#include "app/RegisterComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneReader.h"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "one", "prefab": "Fuzz"},
    {"id": "two", "name": "Two", "prefab": "Fuzz", "rect": {"size": [100, 50]}, "active": false,
     "overrides": {"entry": {"Image": {"color": [1, 0, 0, 1]}}, "label": {"Text": {"text": "x"}}}},
    {"id": "outer", "prefab": "Outer"}]}]})";
constexpr const char* kOuter = R"({"objects": [{"id": "frame", "children": [{"id": "inner", "prefab": "Fuzz"}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterComponents();
    return true;
  }();
  (void)registered;
  const auto assets = fuzzsupport::Scratch() / "assets";
  const std::string input = fuzzsupport::Text(data, size);
  const std::string marker = "\n--scene--\n";
  const auto split = input.find(marker);
  const std::string prefab = split == std::string::npos ? input : input.substr(0, split);
  const std::string scene = split == std::string::npos ? kScene : input.substr(split + marker.size());
  fuzzsupport::Write(assets / "prefabs/Fuzz.prefab.json", prefab);
  fuzzsupport::Write(assets / "prefabs/Outer.prefab.json", kOuter);
  const auto file = assets / "scenes/Fuzz.scene.json";
  fuzzsupport::Write(file, scene);

  platform::SceneReader reader(platform::ComponentRegistry::Global(), assets);
  (void)reader.PrefabProblems(assets / "prefabs/Fuzz.prefab.json");
  fuzzsupport::TrapUnlessReaderAgrees(reader, file);
  return 0;
}

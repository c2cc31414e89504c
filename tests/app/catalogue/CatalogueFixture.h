#pragma once
// CatalogueCopy and CatalogueTest: a copy of the small catalogue of tests/app/catalogue/assets (two skins, two
// mods, an add-on and a pack, English and German) in a temporary folder, with the app's
// component types, a record holder for mod records and, until the app has its own, a
// screenshots window, so that one fault at a time can be put into a copy and validated.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/CatalogueValidator.h"
#include "app/RegisterComponents.h"
#include "mods/ModData.h"
#include "platform/core/Component.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"

namespace cataloguetest {

namespace fs = std::filesystem;

inline fs::path FixtureFolder() { return fs::path(MODSHELF_SOURCE_DIR) / "tests/app/catalogue"; }

// Holds a mod record, as a mods catalogue entry does.
class ModHolder : public platform::Component {
 public:
  std::shared_ptr<const ModData> record;
  static void DescribeFields(platform::FieldList<ModHolder>& fields) { fields.Field("_modData", &ModHolder::record); }
};

// The picture slots of a screenshots window, for scenes that need one before the app has it.
class ScreenshotSlots : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Image>> slots;
  static void DescribeFields(platform::FieldList<ScreenshotSlots>& fields) {
    fields.Field("_screenshots", &ScreenshotSlots::slots);
  }
};

// One copy of the small catalogue, with the edits that put a fault into it.
class CatalogueCopy {
 public:
  CatalogueCopy() {
    RegisterComponents();
    auto& registry = platform::ComponentRegistry::Global();
    registry.Register<ModHolder>("ModHolder");
    if (!registry.Find("ScreenshotsWindow")) registry.Register<ScreenshotSlots>("ScreenshotsWindow");
    fs::copy(FixtureFolder() / "assets", Root(), fs::copy_options::recursive);
  }

  const fs::path& Root() const { return folder_.Path(); }
  CatalogueReport Validate() const {
    return CatalogueValidator(Root(), platform::ComponentRegistry::Global()).Validate();
  }

  // Edits of the copy; each throws when the file is not as the fixture has it.
  std::string Read(const fs::path& relative) const {
    std::ifstream in(Root() / relative, std::ios::binary);
    if (!in) throw std::logic_error("no file " + relative.string());
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
  }
  void Write(const fs::path& relative, const std::string& bytes) const { folder_.Write(relative, bytes); }
  void Replace(const fs::path& relative, const std::string& from, const std::string& to) const {
    std::string text = Read(relative);
    auto at = text.find(from);
    if (at == std::string::npos) throw std::logic_error(relative.string() + " holds no " + from);
    Write(relative, text.replace(at, from.size(), to));
  }
  void Fault(const std::string& name, const fs::path& relative) const {
    fs::copy_file(FixtureFolder() / "faults" / name, Root() / relative, fs::copy_options::overwrite_existing);
  }

 private:
  platform::log::QuietConsole quiet_;
  testsupport::TempDir folder_;
};

class CatalogueTest : public ::testing::Test, public CatalogueCopy {};

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

}  // namespace cataloguetest

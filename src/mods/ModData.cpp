#include "mods/ModData.h"

#include <stdexcept>

#include "mods/ModFilePath.h"

namespace {

// A ModPath is refused when the catalogue is read, not once an advert has been watched.
struct ModPathField {
  static std::string Kind() { return "a relative path of the mod file"; }
  static void Check(const platform::SceneValue& value, platform::FieldCheck& check) {
    platform::FieldTraits<std::string>::Check(value, check);
    try {
      if (!value.AsString().empty()) ModFilePath::CheckRelative(value.AsString());
    } catch (const std::invalid_argument& error) {
      check.Fail(error.what());
    }
  }
  static void Read(const platform::SceneValue& value, std::string& out, const platform::FieldResolve& resolve) {
    platform::FieldTraits<std::string>::Read(value, out, resolve);
  }
};

}  // namespace

void ModData::DescribeFields(platform::FieldList<ModData>& fields) {
  // Decoded as the catalogue draws it, at the size it draws it.
  fields.FieldWith<platform::DeferredPicture>("MainIcon", &ModData::_mainIcon)
      .Field("ModName", &ModData::_modName)
      // Shown only by the windows a catalogue entry opens: decoded there, not with the catalogue.
      .FieldWith<platform::DeferredPictures>("Screenshots", &ModData::_screenshots)
      .Field("FirstDescription", &ModData::_firstDescription)
      .Field("SecondDescription", &ModData::_secondDescription)
      .FieldWith<ModPathField>("ModPath", &ModData::_modPath);
}

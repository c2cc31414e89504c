#pragma once
// ModData: the read-only record of one mod, authored inline with its catalogue entry. One
// record is shared along the whole mod road as std::shared_ptr<const ModData>: every window
// and navigation task refers to the same values, and the record outlives the scene that
// authored it for as long as anyone holds it.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/ui/Sprite.h"

class ModData {
 public:
  // The string table that holds the texts of ModName, FirstDescription and SecondDescription.
  static constexpr const char* kTable = "translations";

  ModData() = default;

  // The mod's main picture.
  const std::shared_ptr<platform::Sprite>& MainIcon() const noexcept { return _mainIcon; }
  // The key of the mod's name in the string table "translations".
  const std::string& ModName() const noexcept { return _modName; }
  // The screenshots in display order.
  const std::vector<std::shared_ptr<platform::Sprite>>& Screenshots() const noexcept { return _screenshots; }
  // The keys of the two description pages in "translations".
  const std::string& FirstDescription() const noexcept { return _firstDescription; }
  const std::string& SecondDescription() const noexcept { return _secondDescription; }
  // The mod file, relative to the streaming assets and, once installed, to the
  // persistent-data folder.
  const std::string& ModPath() const noexcept { return _modPath; }

  static void DescribeFields(platform::FieldList<ModData>& fields);

 private:
  std::shared_ptr<platform::Sprite> _mainIcon;
  std::string _modName;
  std::vector<std::shared_ptr<platform::Sprite>> _screenshots;
  std::string _firstDescription;
  std::string _secondDescription;
  std::string _modPath;
};

// A shared record field: authored as the record's object (or null for none); each load
// builds the record once and hands out only const access to it. A record is one item of
// the catalogue: one that does not check (a picture that does not decode, a refused
// ModPath) is reported and read as null, so its entry is left out and the rest loads.
template <>
struct platform::FieldTraits<std::shared_ptr<const ModData>> {
  static std::string Kind() { return FieldTraits<ModData>::Kind(); }
  static void Check(const SceneValue& value, FieldCheck& check) {
    if (!value.IsNull()) check.CheckItem(value, [&] { FieldTraits<ModData>::Check(value, check); });
  }
  static void Read(const SceneValue& value, std::shared_ptr<const ModData>& out, const FieldResolve& resolve) {
    if (value.IsNull() || resolve.IsBroken(value)) {
      out = nullptr;
      return;
    }
    auto record = std::make_shared<ModData>();
    FieldTraits<ModData>::Read(value, *record, resolve);
    out = std::move(record);
  }
};

#pragma once
// SkinData: the read-only record of one skin, authored inline with its catalogue entry as
// {"DisplayedIcon": "images/skins/<slug>.png", "SkinTexturePath": "skins/<slug>.png"}.
// A loaded record is shared (std::shared_ptr<const SkinData>) by its entry and the prompt
// it opens; nobody changes it after the scene loader has filled it in.
#include <memory>
#include <string>

#include "platform/scene/Fields.h"
#include "platform/ui/Sprite.h"

class SkinData {
 public:
  // Both values empty.
  SkinData() = default;

  // The picture that stands for the skin (null when none is authored).
  const std::shared_ptr<platform::Sprite>& DisplayedIcon() const noexcept { return _displayedIcon; }
  // The texture's path inside the streaming assets; the gallery saves it under its last part.
  const std::string& SkinTexturePath() const noexcept { return _skinTexturePath; }

  static void DescribeFields(platform::FieldList<SkinData>& fields);

 private:
  std::shared_ptr<platform::Sprite> _displayedIcon;
  std::string _skinTexturePath;
};

// A shared record field: checked and read as the record itself, then frozen. An entry that
// authors no record keeps an empty one; one authored as null has none (a grid binds it). A record is one item of the catalogue: one that
// does not check (an icon that does not decode) is reported and read as null, so its entry
// is left out and the rest loads.
template <>
struct platform::FieldTraits<std::shared_ptr<const SkinData>> {
  static std::string Kind() { return FieldTraits<SkinData>::Kind(); }
  static void Check(const SceneValue& value, FieldCheck& check) {
    if (!value.IsNull()) check.CheckItem(value, [&] { FieldTraits<SkinData>::Check(value, check); });
  }
  static void Read(const SceneValue& value, std::shared_ptr<const SkinData>& out, const FieldResolve& resolve) {
    if (value.IsNull() || resolve.IsBroken(value)) {
      out = nullptr;
      return;
    }
    auto record = std::make_shared<SkinData>();
    FieldTraits<SkinData>::Read(value, *record, resolve);
    out = std::move(record);
  }
};

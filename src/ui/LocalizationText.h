#pragma once
// LocalizationText: when created, fills the Text on its object with the text of _key in the
// string table "translations" in the current language (the localisation service's own
// fallback and missing-key marker apply). Filled once; a later language change does not
// refill it. Without a Text it throws an error naming the object.
#include <string>

#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

class LocalizationText : public platform::Component {
 public:
  static constexpr const char* kTable = "translations";

  const std::string& Key() const noexcept { return _key; }

  static void DescribeFields(platform::FieldList<LocalizationText>& f) { f.Field("_key", &LocalizationText::_key); }

 protected:
  void Awake() override;

 private:
  std::string _key;
};

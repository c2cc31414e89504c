#pragma once
// ModBadge: the badges of one mods catalogue entry. The size label shows the add-on's size
// from the catalogue document; the pill shows "Installed" when the data folder holds the
// add-on with the document's hash, "Update" when it holds an earlier version of it, and
// hides otherwise. It follows the installed state while the entry lives. An add-on the
// document does not know shows no badge.
#include <memory>

#include "mods/ModData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Text.h"

class ModBadge : public platform::Component {
 public:
  // Shows the badges of `record` (none for null) now and on every change of the installed state.
  void Show(std::shared_ptr<const ModData> record);

  static void DescribeFields(platform::FieldList<ModBadge>& fields);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Redraw();

  platform::Ref<platform::Text> _sizeLabel;
  platform::Ref<platform::Object> _pill;
  platform::Ref<platform::Text> _pillLabel;
  std::shared_ptr<const ModData> record_;
};

#pragma once
// CatalogueStatus: sits in a catalogue scene's header. When the scene starts it asks the
// catalogue source for a fetch (at most one a minute) and shows the quiet "offline" label
// while the last fetch failed or the shown document has expired; the label follows the
// source's changes while the scene is open. Without a source (the bundled catalogue only)
// the label stays hidden.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Text.h"

class CatalogueSource;

class CatalogueStatus : public platform::Component {
 public:
  static void DescribeFields(platform::FieldList<CatalogueStatus>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Show();

  platform::Ref<platform::Text> _offlineLabel;
  CatalogueSource* source_ = nullptr;  // the one listened to
};

#pragma once
// Mod: one entry of the mods catalogue. It shows its record's icon and the name that the
// record's ModName keys in "translations", in the current language; a tap starts the mod
// road: after the interstitial tracker, the Screenshots scene replaces the catalogue and
// its window receives this entry's record. The catalogue grid binds one entry to one
// record after another as it scrolls (Bind); an entry outside a grid shows the record its
// scene authors.
#include <memory>

#include "mods/ModBadge.h"
#include "mods/ModData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Mod : public platform::Component {
 public:
  // This entry's record; null only when the scene authors none.
  const std::shared_ptr<const ModData>& Data() const noexcept { return _modData; }

  // Shows `record` as if the entry had just started with it: its icon, its localised name,
  // and a tap that opens this record's road; nothing of the record shown before stays.
  // Throws, naming the object, when a widget is missing or `record` is null.
  void Bind(std::shared_ptr<const ModData> record);

  // The click handler of _nextWindow: runs the road (tracker, then LoadScreenshots) and
  // forgets it; a failure on the way ends in the log.
  void ActivateScreenshotsWindow();
  // Replaces the catalogue with the Screenshots scene and hands its window this entry's
  // record. Completes once the window has it (or at once after the switch when the scene
  // has no window); fails with the scene load's or InitializeScreenshots' error.
  platform::Task<> LoadScreenshots();

  static void DescribeFields(platform::FieldList<Mod>& fields);

 protected:
  // Binds the authored record unless a grid has bound one. Throws, naming the object, when
  // a widget is missing; the entry then stays as authored. One without a record is hidden.
  void Start() override;
  void OnDestroy() override;

 private:
  // The road of one tap: the record is taken first, because the entry is destroyed with
  // the catalogue before the hand-over.
  platform::Task<> OpenScreenshots();
  static platform::Task<> LoadScreenshotsFor(std::shared_ptr<const ModData> record);

  void CheckWidgets() const;

  std::shared_ptr<const ModData> _modData;
  bool _bound = false;
  platform::Ref<platform::Image> _modImage;
  platform::Ref<platform::Text> _modName;
  platform::Ref<platform::Button> _nextWindow;
  platform::Ref<ModBadge> _badge;  // optional
};

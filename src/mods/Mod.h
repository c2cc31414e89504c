#pragma once
// Mod: one entry of the mods catalogue. It shows its record's icon and the name that the
// record's ModName keys in "translations", in the current language; a tap starts the mod
// road: after the interstitial tracker, the Screenshots scene replaces the catalogue and
// its window receives this entry's record.
#include <memory>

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

  // The click handler of _nextWindow: runs the road (tracker, then LoadScreenshots) and
  // forgets it; a failure on the way ends in the log.
  void ActivateScreenshotsWindow();
  // Replaces the catalogue with the Screenshots scene and hands its window this entry's
  // record. Completes once the window has it (or at once after the switch when the scene
  // has no window); fails with the scene load's or InitializeScreenshots' error.
  platform::Task<> LoadScreenshots();

  static void DescribeFields(platform::FieldList<Mod>& fields);

 protected:
  // Shows the icon and the localised name, then listens to the button. Throws, naming the
  // object, when a widget or the record is missing; the entry then stays as authored.
  void Start() override;
  void OnDestroy() override;

 private:
  // The road of one tap: the record is taken first, because the entry is destroyed with
  // the catalogue before the hand-over.
  platform::Task<> OpenScreenshots();
  static platform::Task<> LoadScreenshotsFor(std::shared_ptr<const ModData> record);

  std::shared_ptr<const ModData> _modData;
  platform::Ref<platform::Image> _modImage;
  platform::Ref<platform::Text> _modName;
  platform::Ref<platform::Button> _nextWindow;
};

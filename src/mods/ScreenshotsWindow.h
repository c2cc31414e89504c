#pragma once
// ScreenshotsWindow: the first window of the mod road. It shows a record's screenshots in
// the scene's picture slots, one per slot in order, and its next button leads, after the
// interstitial tracker, to the description window with the same record.
#include <memory>
#include <vector>

#include "mods/ModData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"
#include "shell/CooldownButton.h"

class ScreenshotsWindow : public platform::Component {
 public:
  // Keeps the record, then sets slot i to screenshot i for every slot. Screenshots beyond
  // the slots are not shown. A record with fewer screenshots than slots fills what it has,
  // then throws std::out_of_range naming the record and the first slot it cannot fill; the
  // record is kept all the same and the later slots keep their pictures. A null record
  // throws std::invalid_argument and changes nothing.
  void InitializeScreenshots(std::shared_ptr<const ModData> modData);
  // The record kept, or null before InitializeScreenshots.
  const std::shared_ptr<const ModData>& Data() const noexcept { return _modData; }

  // The click handler of _nextButton: runs the road (tracker, then LoadDescriptionWindow)
  // and forgets it. Before InitializeScreenshots it only logs an error.
  void ActivateModDescriptionWindow();
  // Replaces this scene with ModInfo and hands its window the kept record.
  platform::Task<> LoadDescriptionWindow();

  static void DescribeFields(platform::FieldList<ScreenshotsWindow>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Task<> OpenDescription();
  static platform::Task<> LoadDescriptionWindowFor(std::shared_ptr<const ModData> record);

  std::vector<platform::Ref<platform::Image>> _screenshots;
  platform::Ref<CooldownButton> _nextButton;
  std::shared_ptr<const ModData> _modData;
};

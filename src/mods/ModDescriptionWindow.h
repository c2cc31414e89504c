#pragma once
// ModDescriptionWindow: a mod's description on two pages, the mod's picture on the second.
// It has no start or destroy hook: the buttons are bound each time a page is shown, and
// every page change waits for the interstitial tracker before it reads or writes the page.
//
//   _counter | text shown         | picture | next runs          | back runs
//   1        | FirstDescription   | hidden  | Next               | ActivateScreenshotsWindow
//   2        | SecondDescription  | shown   | ActivateLaunchMod  | Back
//   0        | SecondDescription  | hidden  | Next               | Back
//
// _counter is 0 until the first page is shown (the label as authored, no handlers bound).
// NOTE: it comes back to 0 when a Back finds page 1 after its wait (two quick taps on Back
// from page 2): the second page's text without the picture, both buttons leading to page 1.
#include <cstdint>
#include <memory>
#include <string>

#include "mods/ModData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/CooldownButton.h"

class ModDescriptionWindow : public platform::Component {
 public:
  // Keeps the record, shows its MainIcon in _modImage (visibility unchanged) and runs Next,
  // which shows page 1 after one tracker wait: before returning when the tracker does not
  // wait. A null record throws std::invalid_argument and changes nothing.
  void Initialize(std::shared_ptr<const ModData> modData);

  // Page changes, fire-and-forget: tracker, then the counter's arithmetic, then the page.
  void Next();
  void Back();
  // Rebind the buttons' click events for the current _counter (every earlier handler goes).
  void UpdateNextButton();
  void UpdateBackButton();
  // Navigations, fire-and-forget: the record is taken first, then the tracker, then the load.
  void ActivateLaunchMod();
  platform::Task<> LoadLaunchMod();
  void ActivateScreenshotsWindow();
  platform::Task<> LoadScreenshotsWindow();

  std::int32_t Counter() const noexcept { return _counter; }
  // The record kept, or null before Initialize.
  const std::shared_ptr<const ModData>& Data() const noexcept { return _modData; }

  static void DescribeFields(platform::FieldList<ModDescriptionWindow>& fields);

 private:
  platform::Task<> NextPage();
  platform::Task<> PreviousPage();
  void ShowPage();
  platform::Task<> OpenLaunchMod();
  platform::Task<> OpenScreenshots();
  static platform::Task<> LoadLaunchModFor(std::shared_ptr<const ModData> record);
  static platform::Task<> LoadScreenshotsWindowFor(std::shared_ptr<const ModData> record);
  std::shared_ptr<const ModData> RecordFor(const char* step) const;

  platform::Ref<platform::Text> _description;
  platform::Ref<CooldownButton> _nextButton;
  platform::Ref<CooldownButton> _backButton;
  platform::Ref<platform::Image> _modImage;
  std::shared_ptr<const ModData> _modData;
  std::int32_t _counter = 0;
};

/*
 * Keeps the mod record it is given, puts that record's screenshots into the window's image slots,
 * and opens the installed file on a tap. The button is connected in Start, but a launch works only
 * once Initialize has stored a record.
 */
#include "mods/LaunchGameWindow.h"

#include <string>

#include "content/AndroidContentOpenerWrapper.h"
#include "mods/ModFilePath.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

void LaunchGameWindow::Start() {
  _launchGameButton->onClick().AddListener(this, &LaunchGameWindow::LaunchGame);
}

void LaunchGameWindow::OnDestroy() {
  if (auto* button = _launchGameButton.TryGet())
    button->onClick().RemoveListener(this, &LaunchGameWindow::LaunchGame);
}

void LaunchGameWindow::Initialize(std::shared_ptr<const ModData> modData) {
  if (!modData) {
    platform::log::Error("LaunchGameWindow::Initialize was given no mod record");
    return;
  }
  _modData = std::move(modData);
  const auto& screenshots = _modData->Screenshots();
  // Slot and screenshot share an index. With three slots and five screenshots, 0 to 2 are filled
  // and index 3 logs one error and ends the fill; with fewer screenshots than slots, the remaining
  // slots are left as they were.
  for (std::size_t i = 0; i < screenshots.size(); ++i) {
    if (i >= _screenshots.size()) {
      platform::log::Error("LaunchGameWindow: screenshot index " + std::to_string(i) +
                           " is out of range: the window has " + std::to_string(_screenshots.size()) +
                           " slots for " + std::to_string(screenshots.size()) + " screenshots");
      return;
    }
    _screenshots[i]->SetSprite(screenshots[i]);
  }
}

void LaunchGameWindow::LaunchGame() {
  if (!_modData)
    throw platform::InvalidOperation("LaunchGameWindow: launch was tapped before Initialize; there is no mod to open");
  // The path is worked out at the tap, from the record stored last.
  AndroidContentOpenerWrapper::OpenContent(ModFilePath::Installed(*_modData).string());
}

void LaunchGameWindow::DescribeFields(platform::FieldList<LaunchGameWindow>& fields) {
  fields.Field("_launchGameButton", &LaunchGameWindow::_launchGameButton)
      .Field("_screenshots", &LaunchGameWindow::_screenshots);
}

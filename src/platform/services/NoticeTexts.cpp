/*
 * Looks up a notice's text and shows it; the lookup itself answers for missing keys and unusable
 * tables, so the catch is for whatever else it throws.
 */
#include "platform/services/NoticeTexts.h"

#include <exception>
#include <string>

#include "platform/base/Log.h"
#include "platform/services/Localization.h"
#include "platform/ui/Notices.h"

namespace platform {

void ShowNotice(std::string_view key) {
  std::string text;
  try {
    text = Localization::GetLocalizedString("translations", key);
  } catch (const std::exception& error) {
    log::Error(std::string("The notice ") + std::string(key) + " has no text: " + error.what());
    text = std::string(key);
  }
  Notices::Show(std::move(text));
}

}  // namespace platform

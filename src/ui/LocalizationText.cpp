/*
 * Looks up one key in the string table as its object awakens and writes the result into the Text
 * beside it.
 */
#include "ui/LocalizationText.h"

#include <stdexcept>

#include "platform/core/Object.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

void LocalizationText::Awake() {
  auto* text = GetComponent<platform::Text>();
  if (!text) throw std::runtime_error("LocalizationText on " + GetObject().Path() + " has no Text to fill");
  text->SetText(platform::Localization::GetLocalizedString(kTable, _key));
}

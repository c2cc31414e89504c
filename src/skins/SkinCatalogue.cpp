#include "skins/SkinCatalogue.h"

#include "platform/async/Delay.h"
#include "skins/Skin.h"

bool SkinCatalogue::BindEntry(platform::Object& entry, std::size_t item) {
  auto* skin = entry.GetComponent<Skin>();
  if (!skin) {
    platform::log::Error("the skins grid's entry \"" + entry.Path() + "\" has no Skin");
    return false;
  }
  auto record = RecordOf(item);
  if (!record) return false;
  float label = 0;
  if (auto until = labelUntil_.find(item); until != labelUntil_.end()) {
    label = static_cast<float>(until->second - platform::CurrentFrameTime());
    if (label <= 0) labelUntil_.erase(until);
  }
  // Listening once per entry: RemoveListener first keeps a rebound entry at one listener.
  skin->onSaved().RemoveListener(this, &SkinCatalogue::OnSaved);
  skin->onSaved().AddListener(this, &SkinCatalogue::OnSaved);
  skin->Bind(std::move(record), label);
  return true;
}

void SkinCatalogue::ReleaseEntry(platform::Object& entry) {
  if (auto* skin = entry.GetComponent<Skin>()) skin->EndLabel();
}

void SkinCatalogue::OnSaved(std::shared_ptr<const SkinData> record) {
  const std::size_t item = ItemOf(record.get());
  if (item == platform::RecyclingGrid::npos) return;
  // As on the entry: a second yes while the label shows does not put its end off.
  const double now = platform::CurrentFrameTime();
  auto [until, added] = labelUntil_.try_emplace(item, now + Skin::kLabelSeconds);
  if (!added && until->second <= now) until->second = now + Skin::kLabelSeconds;
}

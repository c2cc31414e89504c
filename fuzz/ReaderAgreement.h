#pragma once
// The scene and prefab harnesses' oracle: the validator and the reader agree. A file the
// validator finds sound reads whole; one it faults is refused with the reader's own clear
// error, or reads without the catalogue items it found broken.
#include <filesystem>

#include "platform/base/Errors.h"
#include "platform/scene/SceneReader.h"

namespace fuzzsupport {

inline void TrapUnlessReaderAgrees(platform::SceneReader& reader, const std::filesystem::path& file) {
  const bool sound = reader.Problems(file).empty();
  bool whole = false;
  try {
    auto scene = reader.Read(file, "Fuzz");
    whole = scene != nullptr && scene->brokenItems.empty();
  } catch (const platform::SceneFormatError&) {
  }
  if (whole != sound) __builtin_trap();
}

}  // namespace fuzzsupport

#pragma once
// The scene and prefab harnesses' oracle: the validator and the reader agree. A file the
// validator finds sound reads; one it faults is refused with the reader's own clear error.
#include <filesystem>

#include "platform/base/Errors.h"
#include "platform/scene/SceneReader.h"

namespace fuzzsupport {

inline void TrapUnlessReaderAgrees(platform::SceneReader& reader, const std::filesystem::path& file) {
  const bool sound = reader.Problems(file).empty();
  bool read = false;
  try {
    read = reader.Read(file, "Fuzz") != nullptr;
  } catch (const platform::SceneFormatError&) {
  }
  if (read != sound) __builtin_trap();
}

}  // namespace fuzzsupport

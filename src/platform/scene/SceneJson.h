#pragma once
// Reading scene-file text into SceneValue, so that no header needs the JSON library.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/base/BoundedFile.h"
#include "platform/scene/SceneValue.h"

namespace platform {

// Parses JSON text through the bounded reader (base/BoundedJson); object members keep their
// file order. Throws SceneFormatError with a message (without a file name) that says where
// the text is wrong: a syntax error, a member that appears twice in one object, nesting
// deeper than kMaxSceneJsonDepth (refused as it is met), or a number too large for a
// double (with its key).
SceneValue ParseSceneJson(std::string_view text);

// `file` read whole (a regular file of at most `maxBytes`) and parsed as above. Throws
// SceneFormatError whose message starts with the file's name.
SceneValue ReadSceneJsonFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxTextFileBytes);

inline constexpr int kMaxSceneJsonDepth = 200;

}  // namespace platform

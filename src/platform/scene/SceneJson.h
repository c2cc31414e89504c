#pragma once
// Reading scene-file text into SceneValue, so that no header needs the JSON library.
#include <string_view>

#include "platform/scene/SceneValue.h"

namespace platform {

// Parses JSON text; object members keep their file order. Throws SceneFormatError with a
// message (without a file name) that says where the text is wrong: a syntax error, a
// member that appears twice in one object, or nesting deeper than kMaxSceneJsonDepth.
SceneValue ParseSceneJson(std::string_view text);

inline constexpr int kMaxSceneJsonDepth = 200;

}  // namespace platform

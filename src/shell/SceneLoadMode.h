#pragma once
// How a scene is loaded. The numbers are stored in authored data.
#include <cstdint>

enum class SceneLoadMode : std::int32_t {
  // Replaces every loaded scene; only objects kept across scene changes survive.
  Single = 0,
  // Adds the scene on top of the loaded ones.
  Additive = 1,
};

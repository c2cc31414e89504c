#pragma once
// The handle of one loaded scene, as SceneUtils::LoadScene hands it back.
#include "platform/core/Scene.h"

using SceneHandle = platform::SceneHandle;

#pragma once
#include "platform/core/Thing.h"
#include "mods/ModData.h"
#include "../core/Thing.h"

#pragma once
#include "platform/base/Low.h"

/*
 * Scales 32-bit draws by 2^32: 2147483648 gives 0.5, and Chance(1) always holds.
 */
#include "platform/adsdk/RandomSource.h"

namespace platform::adsdk {

double RandomSource::NextUnit() { return static_cast<double>(engine_()) / 4294967296.0; }

bool RandomSource::Chance(double p) { return NextUnit() < p; }

}  // namespace platform::adsdk

#pragma once
// InterstitialTracker: the rhythm of interstitial adverts. Every navigation that may carry
// an advert awaits IncreaseCounter first; every second call since the engine started (2, 4,
// 6, ...), counted across all callers, asks the advert facade for an interstitial and completes
// when it is over. A call that finds none ready still spends its turn.
#include <cstdint>

#include "platform/async/Task.h"
#include "platform/base/PerEngine.h"

class InterstitialTracker {
 public:
  InterstitialTracker() = delete;

  // Completes at once on odd calls; on even calls after the facade's interstitial answer
  // (whose yes/no is ignored). Fails with the facade's error, or MissingObject when there
  // is no facade.
  static platform::Task<> IncreaseCounter();

 private:
  // One count per engine.
  static platform::PerEngine<std::int32_t, InterstitialTracker> _counter;
};

/*
 * Keeps one counter per engine that alternates between 1 and 0, and awaits the advert facade when
 * it comes back to 0.
 */
#include "ads/InterstitialTracker.h"

#include "ads/AdInitializator.h"
#include "platform/base/Log.h"

platform::PerEngine<std::int32_t, InterstitialTracker> InterstitialTracker::_counter;

platform::Task<> InterstitialTracker::IncreaseCounter() {
  std::int32_t& counter = *_counter;
  counter = (counter + 1) % 2;
  if (counter != 0) co_return;
  platform::log::Info("TRYING TO SHOW INTERSTITIAL");
  co_await Quennet::Ads::AdInitializator::Instance().ShowInterstitialAsync();
}

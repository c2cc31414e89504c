#include "ads/InterstitialTracker.h"

#include "ads/AdInitializator.h"
#include "platform/base/Log.h"

std::int32_t InterstitialTracker::_counter = 0;

platform::Task<> InterstitialTracker::IncreaseCounter() {
  _counter = (_counter + 1) % 2;
  if (_counter != 0) co_return;
  platform::log::Info("TRYING TO SHOW INTERSTITIAL");
  co_await Quennet::Ads::AdInitializator::Instance().ShowInterstitialAsync();
}

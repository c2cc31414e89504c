#pragma once
// RateWindow: the prompt that asks for a store rating. Only more than 3 stars make the
// rate button work; rate opens the app's store page, close opens nothing. The stars
// themselves go nowhere.
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "shell/PromptAnswer.h"

class RateWindow : public platform::Component {
 public:
  static constexpr const char* kStoreUrlPrefix = "market://details?id=";

  // Waits for rate or close; on rate opens the store page; then completes.
  platform::Task<> ProcessRate();

  // 0 stars hide the rate button; 1 to 3 show it switched off; more than 3 make it work.
  void OnStarsValueChanged(float stars);
  // Answer yes (rate) or no (close). Before ProcessRate, or after the answer, only an
  // error reaches the log.
  void OnRateButtonClicked();
  void OnCloseButtonClicked();

  static void DescribeFields(platform::FieldList<RateWindow>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Rate();

  platform::Ref<platform::Button> _rateButton;
  platform::Ref<platform::Slider> _stars;
  platform::Ref<platform::Button> _closeButton;
  PromptAnswer _rateResult{"RateWindow", "ProcessRate"};
};

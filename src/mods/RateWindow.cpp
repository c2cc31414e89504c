/*
 * Turns a star slider and two buttons into one yes-or-no answer and opens the store page on yes.
 * Start brings the widgets to their zero-star state and connects them; ProcessRate waits on
 * _rateResult, which the two button handlers answer and OnDestroy abandons.
 */
#include "mods/RateWindow.h"

#include <string>

#include "platform/core/Object.h"
#include "platform/services/AppPaths.h"

void RateWindow::Start() {
  _rateButton->GetObject().SetActive(false);
  _stars->SetWholeNumbers(true);
  // Set before the listener is added, so this reset does not run OnStarsValueChanged; the rate
  // button is therefore hidden by hand above.
  _stars->SetValue(0);
  _stars->onValueChanged().AddListener(this, &RateWindow::OnStarsValueChanged);
  _rateButton->onClick().AddListener(this, &RateWindow::OnRateButtonClicked);
  _closeButton->onClick().AddListener(this, &RateWindow::OnCloseButtonClicked);
}

void RateWindow::OnDestroy() {
  _rateResult.Abandon();
  if (auto* stars = _stars.TryGet()) stars->onValueChanged().RemoveListener(this, &RateWindow::OnStarsValueChanged);
  if (auto* button = _rateButton.TryGet()) button->onClick().RemoveListener(this, &RateWindow::OnRateButtonClicked);
  if (auto* button = _closeButton.TryGet()) button->onClick().RemoveListener(this, &RateWindow::OnCloseButtonClicked);
}

void RateWindow::OnStarsValueChanged(float stars) {
  _rateButton->GetObject().SetActive(stars > 0);
  // The slider holds whole numbers, so 4 is the first value to pass.
  _rateButton->SetEnabled(stars > 3);
}

platform::Task<> RateWindow::ProcessRate() {
  platform::Task<bool> answer = _rateResult.Ask();
  if (co_await std::move(answer)) Rate();
}

void RateWindow::OnRateButtonClicked() { _rateResult.Answer(true, "rate"); }

void RateWindow::OnCloseButtonClicked() { _rateResult.Answer(false, "close"); }

void RateWindow::Rate() { platform::AppPaths::OpenUrl(kStoreUrlPrefix + platform::AppPaths::PackageId()); }

void RateWindow::DescribeFields(platform::FieldList<RateWindow>& fields) {
  fields.Field("_rateButton", &RateWindow::_rateButton)
      .Field("_stars", &RateWindow::_stars)
      .Field("_closeButton", &RateWindow::_closeButton);
}

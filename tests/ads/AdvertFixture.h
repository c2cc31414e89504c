#pragma once
// FacadeTest: the SDK fixture plus the app's advertising components, opened from a scene
// file as the first scene holds them: an object "Ads" with ISController and
// AdInitializator (authored fields given per test), and an object "Listener" with a Pinger
// that scene-configured events may call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "SceneFixture.h"
#include "ads/AdInitializator.h"
#include "ads/ISController.h"
#include "app/RegisterComponents.h"
#include "platform/core/SceneManager.h"

namespace testsupport {

class FacadeTest : public AdsTest {
 protected:
  FacadeTest() {
    RegisterComponents();
    RegisterSceneTestTypes();
  }

  // Opens the scene; `fields` are the facade's authored fields as JSON members.
  Quennet::Ads::AdInitializator& MakeFacade(const std::string& fields = "") {
    WriteScene("AdsScene", R"({"objects": [
      {"id": "ads", "name": "Ads", "components": [{"type": "ISController"},
                                                  {"type": "AdInitializator")" +
                               (fields.empty() ? "" : ", " + fields) + R"(}]},
      {"id": "listener", "name": "Listener", "components": [{"type": "Pinger"}]}]})");
    scene_ = Engine().Scenes().OpenNow("AdsScene", platform::LoadSceneMode::Additive);
    facade_ = &Quennet::Ads::AdInitializator::Instance();
    controller_ = facade_->GetComponent<Quennet::Ads::ISController>();
    return *facade_;
  }
  // InitializeAds, then frames until the SDK has initialised; clears the records.
  void InitializeAds() {
    facade_->InitializeAds();
    Engine().RunFor(sdk_.Settings().initDelaySeconds);
    ASSERT_EQ(sdk_.GetInitState(), platform::adsdk::MediationSdk::InitState::Ready);
    Clear();
  }
  void Clear() {
    sdk_.ClearCalls();
    journal_.Clear();
    platform::log::ClearCaptured();
  }
  Pinger& Listener() {
    for (auto* root : scene_.RootObjects())
      if (root->Name() == "Listener") return *root->GetComponent<Pinger>();
    throw std::logic_error("no listener");
  }
  bool Called(const std::string& call) const {
    return std::find(sdk_.Calls().begin(), sdk_.Calls().end(), call) != sdk_.Calls().end();
  }
  // Shows the ready advert's notifications (opened, ...) to the app.
  void Deliver() { sdk_.DeliverPending(); }

  platform::SceneHandle scene_;
  Quennet::Ads::AdInitializator* facade_ = nullptr;
  Quennet::Ads::ISController* controller_ = nullptr;
};

}  // namespace testsupport

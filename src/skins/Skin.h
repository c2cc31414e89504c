#pragma once
// Skin: one entry of the skins catalogue. It shows its record's picture; a tap puts the
// skin prompt (the SkinLoad scene) on top of the catalogue, and when the prompt reports the
// skin unlocked and saved, the entry shows its downloaded label for 5 seconds. The skin
// road never asks for an interstitial.
#include <memory>

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "skins/SkinData.h"

class Skin : public platform::Component {
 public:
  // How long the downloaded label stays after a yes.
  static constexpr float kLabelSeconds = 5.0f;

  // This entry's record (never null: an entry that authors none has an empty one).
  const std::shared_ptr<const SkinData>& Data() const noexcept { return _skinData; }

  // Shows `record` as if the entry had just started with it: its picture and a tap that
  // opens this record's prompt. The label of the record shown before is hidden and its
  // routine ended; with `labelSeconds` above 0 the label shows again for that long (the
  // record was saved a moment ago). Throws, naming the object, when a widget is missing or
  // `record` is null.
  void Bind(std::shared_ptr<const SkinData> record, float labelSeconds = 0);
  // Hides the label and ends its routine (the entry leaves the grid's rows).
  void EndLabel();
  // Raised with the record when the prompt reports the skin saved, whichever record the
  // entry shows by then.
  platform::Event<std::shared_ptr<const SkinData>>& onSaved() noexcept { return _onSaved; }

  // Loads SkinLoad on top, hands its window the record and waits for the answer; shows the
  // label on yes. The prompt scene is unloaded on every path: after a yes or a no, when the
  // scene has no window, and when the prompt fails (the failure is then rethrown for the
  // log). Completes once the prompt scene is gone.
  platform::Task<> ShowPrompt();

  static void DescribeFields(platform::FieldList<Skin>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void CheckWidgets() const;
  void ActivateSkinPrompt();
  // The name the shown catalogue gives the record's texture, in the user's language;
  // hidden for a texture it does not know.
  void ShowName();
  void ShowLabel(float seconds);
  // Owned by this entry: it ends with the entry, hiding nothing then, and hides nothing
  // once the label has been ended since (`label` no longer its number). A second yes does
  // not put the first one's end off.
  platform::Task<> HideAfterTime(platform::Ref<platform::Object> target, float seconds, unsigned label);

  platform::Ref<platform::Image> _skinIcon;
  platform::Ref<platform::Button> _button;
  platform::Ref<platform::Text> _skinDownloadedText;
  platform::Ref<platform::Text> _skinName;  // optional
  std::shared_ptr<const SkinData> _skinData = std::make_shared<const SkinData>();
  bool _bound = false;
  unsigned _label = 0;  // counts the label's endings
  platform::Event<std::shared_ptr<const SkinData>> _onSaved;
};

#pragma once
// InstalledModRow: one row of My mods, for one add-on of the data folder. It shows the
// mod's name in the user's language when the shown catalogue knows the file, else the
// file's name, with its size and date; open hands the file to the content opener, remove
// asks the window for a confirmation first.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class InstalledModRow : public platform::Component {
 public:
  const std::string& FileName() const noexcept { return _fileName; }
  // What the row calls the mod: its catalogue name, else the file name.
  const std::string& Title() const noexcept { return title_; }

  static void DescribeFields(platform::FieldList<InstalledModRow>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Open();
  void AskRemove();

  std::string _fileName;
  std::int64_t _size = 0;
  std::int64_t _modified = 0;
  platform::Ref<platform::Text> _title;
  platform::Ref<platform::Text> _details;
  platform::Ref<platform::Button> _openButton;
  platform::Ref<platform::Button> _removeButton;
  std::string title_;
};

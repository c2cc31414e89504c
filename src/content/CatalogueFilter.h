#pragma once
// CatalogueFilter: the row under a catalogue's header that narrows and orders its grid: a
// search field matched as one types, category chips (the document's tags that two items
// or more carry; the chips authored in the row are filled in order, the rest hidden) and a
// sort button that steps through newest, name and size. Each change hands the grid the
// items to show (CatalogueIndex::Select) and shows the empty-state label when none match.
// The category and the sort are remembered per catalogue in the settings file; the search
// text is not.
//
// A chip is a child of `_chips` with a Button, a "Label" child with a Text and a
// "Selected" child shown while it is the chosen one; the first chip stands for every
// category. Authored fields: _catalogue (0 mods, 1 skins), _grid, _search, _chips,
// _sortButton, _sortLabel, _empty.
#include <memory>
#include <string>
#include <vector>

#include "content/CatalogueQuery.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"

namespace platform {
class Button;
class RecyclingGrid;
class Text;
class TextField;
}  // namespace platform

class CatalogueFilter : public platform::Component {
 public:
  enum class Catalogue : int { Mods = 0, Skins = 1 };

  // The query shown now.
  const CatalogueQuery& Query() const noexcept { return query_; }
  // What a user's tap on a chip or on the sort button does.
  void ChooseCategory(const std::string& category);
  void ChooseSort(CatalogueSort sort);
  void NextSort();
  // The categories the chips show, in order (the first chip's "every category" not among them).
  const std::vector<std::string>& ShownCategories() const noexcept { return shown_; }

  static void DescribeFields(platform::FieldList<CatalogueFilter>& fields);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::string SettingKey(const char* what) const;
  void BindChips();
  void SearchChanged(std::string text);
  // Selects anew and hands the grid the result.
  void Apply();
  void ShowChoices();

  Catalogue _catalogue = Catalogue::Mods;
  platform::Ref<platform::RecyclingGrid> _grid;
  platform::Ref<platform::TextField> _search;
  platform::Ref<platform::Object> _chips;
  platform::Ref<platform::Button> _sortButton;
  platform::Ref<platform::Text> _sortLabel;
  platform::Ref<platform::Object> _empty;

  std::shared_ptr<const CatalogueIndex> index_;
  CatalogueQuery query_;
  std::vector<std::string> shown_;
  std::vector<std::size_t> selected_;
  bool started_ = false;
  bool applied_ = false;
};

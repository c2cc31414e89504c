/*
 * Narrows and orders what a catalogue grid shows, by search text, category chip and sort. Awake
 * fetches the index, Start restores the remembered choices and connects the controls, and from
 * then on each control changes query_ and calls Apply. Apply asks the index for the matching
 * items, marks the current choices and hands the grid a new list only when it differs from the
 * last.
 */
#include "content/CatalogueFilter.h"

#include <algorithm>

#include "content/CatalogueShelf.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingGrid.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

void CatalogueFilter::DescribeFields(platform::FieldList<CatalogueFilter>& fields) {
  fields.Field("_catalogue", &CatalogueFilter::_catalogue)
      .Field("_grid", &CatalogueFilter::_grid)
      .Field("_search", &CatalogueFilter::_search)
      .Field("_chips", &CatalogueFilter::_chips)
      .Field("_sortButton", &CatalogueFilter::_sortButton)
      .Field("_sortLabel", &CatalogueFilter::_sortLabel)
      .Field("_empty", &CatalogueFilter::_empty);
}

// Gives "mods.sort" or "skins.category", so each catalogue remembers its own choices.
std::string CatalogueFilter::SettingKey(const char* what) const {
  return std::string(_catalogue == Catalogue::Skins ? "skins." : "mods.") + what;
}

void CatalogueFilter::Awake() {
  // The same document the grid's binder takes as it wakes, in the same activation.
  std::shared_ptr<const CatalogueDocument> document;
  try {
    document = CatalogueShelf::Current(platform::Engine::Current().Scenes().AssetsRoot());
  } catch (const std::exception& error) {
    platform::log::Error(std::string("the catalogue's search has no document: ") + error.what());
  }
  // After a failure above, `document` is still null and is passed on as such.
  index_ = CatalogueIndex::For(document, _catalogue == Catalogue::Skins);
}

void CatalogueFilter::Start() {
  const platform::SettingsFile& settings = platform::SettingsFile::Of(platform::Engine::Current());
  // A missing or unknown sort name falls back to Newest.
  query_.sort = CatalogueSortFromName(settings.Get(SettingKey("sort"))).value_or(CatalogueSort::Newest);
  // This must precede the category test below, which searches the shown_ list it fills.
  BindChips();
  // A remembered category that this document shows no chip for is dropped for this visit.
  const std::string category = settings.Get(SettingKey("category"));
  if (std::find(shown_.begin(), shown_.end(), category) != shown_.end()) query_.category = category;
  if (_search) {
    // Text already in the field is taken over before listening, as no change would announce it.
    query_.text = _search->GetText();
    _search->onValueChanged().AddListener(this, &CatalogueFilter::SearchChanged);
  }
  if (_sortButton) _sortButton->onClick().AddListener(this, &CatalogueFilter::NextSort);
  // Apply does nothing until this is set, so it has to come before the call.
  started_ = true;
  Apply();
}

// TryGet is used throughout because the controls may already be gone. The chips' listeners are
// lambdas that hold `this` and cannot be named for removal one by one, so each chip button is
// cleared completely, including listeners added elsewhere.
void CatalogueFilter::OnDestroy() {
  if (auto* search = _search.TryGet()) search->onValueChanged().RemoveListener(this, &CatalogueFilter::SearchChanged);
  if (auto* sort = _sortButton.TryGet()) sort->onClick().RemoveListener(this, &CatalogueFilter::NextSort);
  if (auto* chips = _chips.TryGet())
    for (const auto& chip : chips->Children())
      if (auto* button = chip->GetComponent<platform::Button>()) button->onClick().RemoveAllListeners();
}

// With three categories and six chips, chip 0 and chips 1 to 3 show while 4 and 5 are hidden; with
// no categories all are hidden. It runs once, from Start: a second run would add a second listener
// to each button, and two ChooseCategory calls for one press would cancel out.
void CatalogueFilter::BindChips() {
  shown_.clear();
  auto* chips = _chips.TryGet();
  if (!chips) return;
  const std::vector<std::string>& categories = index_->Categories();
  const auto& children = chips->Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    platform::Object& chip = *children[i];
    // The first chip is "every category"; the others take the most used tags in turn.
    const bool shows = i == 0 || i - 1 < categories.size();
    chip.SetActive(shows && !categories.empty());
    if (!shows) continue;
    const std::string category = i == 0 ? std::string() : categories[i - 1];
    if (i > 0) {
      // Keeps shown_[i - 1] paired with chip i, which ShowChoices relies on to mark the right one.
      shown_.push_back(category);
      if (auto* label = chip.FindChild("Label"))
        if (auto* text = label->GetComponent<platform::Text>()) text->SetText(CatalogueTagLabel(category));
    }
    if (auto* button = chip.GetComponent<platform::Button>())
      button->onClick().AddListener([this, category] { ChooseCategory(category); });
  }
}

// Unlike category and sort, the search text is not written to the settings.
void CatalogueFilter::SearchChanged(std::string text) {
  query_.text = std::move(text);
  Apply();
}

void CatalogueFilter::ChooseCategory(const std::string& category) {
  // The chosen chip again means every category, as a chip is a toggle.
  query_.category = category == query_.category ? std::string() : category;
  platform::SettingsFile::Of(platform::Engine::Current()).Set(SettingKey("category"), query_.category);
  Apply();
}

void CatalogueFilter::ChooseSort(CatalogueSort sort) {
  query_.sort = sort;
  platform::SettingsFile::Of(platform::Engine::Current()).Set(SettingKey("sort"), CatalogueSortName(sort));
  Apply();
}

// A sort added to the enum needs a case here, or the button stays stuck on it.
void CatalogueFilter::NextSort() {
  switch (query_.sort) {
    case CatalogueSort::Newest: ChooseSort(CatalogueSort::Name); break;
    case CatalogueSort::Name: ChooseSort(CatalogueSort::Size); break;
    case CatalogueSort::Size: ChooseSort(CatalogueSort::Newest); break;
  }
}

void CatalogueFilter::Apply() {
  if (!started_ || !index_) return;
  std::vector<std::size_t> selected = index_->Select(query_);
  // Comes before the comparison, since a new sort or category may leave the list as it was while
  // the label and marks must still change.
  ShowChoices();
  // The same list again (a keystroke that changes nothing shown) keeps the scroll place.
  if (selected != selected_ || !applied_) {
    applied_ = true;
    selected_ = selected;
    if (auto* grid = _grid.TryGet()) grid->SetItems(std::move(selected));
  }
  if (auto* empty = _empty.TryGet()) {
    const bool none = selected_.empty();
    if (empty->ActiveSelf() != none) empty->SetActive(none);
  }
}

void CatalogueFilter::ShowChoices() {
  if (auto* label = _sortLabel.TryGet())
    label->SetText(platform::Localization::GetLocalizedString(
        "translations", "ui.catalogue.sort." + std::string(CatalogueSortName(query_.sort))));
  auto* chips = _chips.TryGet();
  if (!chips) return;
  const auto& children = chips->Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::string category = i == 0 || i - 1 >= shown_.size() ? std::string() : shown_[i - 1];
    // The bound on i matters for the spare chips: their category is empty too, so without it they
    // would be marked along with the first chip whenever no category is chosen.
    const bool chosen = (i == 0 && query_.category.empty()) || (i > 0 && i - 1 < shown_.size() && category == query_.category);
    if (auto* mark = children[i]->FindChild("Selected"); mark && mark->ActiveSelf() != chosen) mark->SetActive(chosen);
  }
}

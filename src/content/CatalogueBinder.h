#pragma once
// CatalogueBinder<Record>: the shared half of the two catalogue grids' binders (ModCatalogue,
// SkinCatalogue). It sits beside a RecyclingGrid, takes the document the assets root shows
// as it wakes, shows every usable item of its kind in document order, and reads an item's
// record when an entry is first bound to it, so opening a catalogue costs the same whatever
// its length. An item number is an index into the document's mods or skins.
//
// A record that does not check (a picture that does not decode) is logged once and answers
// null; the grid then leaves its item out, and the rest shows.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "content/CatalogueShelf.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/RecordReader.h"
#include "platform/ui/RecyclingGrid.h"

template <class Record>
class CatalogueBinder : public platform::Component, public platform::IGridBinder {
 public:
  // The items of this binder's kind in the document shown (empty before it wakes).
  const std::vector<CatalogueItem>& Items() const noexcept { return document_ ? Of(*document_) : kNone; }

  // The record of `item`, read now unless an entry still holds it (the same record then).
  // Null, the reason logged once, for an item past the end or whose record does not check.
  std::shared_ptr<const Record> RecordOf(std::size_t item) {
    if (item >= Items().size()) {
      platform::log::Error("the catalogue grid on \"" + GetObject().Path() + "\" has no item " + std::to_string(item));
      return nullptr;
    }
    if (records_.size() != Items().size()) {
      records_.resize(Items().size());
      broken_.resize(Items().size());
    }
    if (auto kept = records_[item].lock()) return kept;
    const CatalogueItem& source = Items()[item];
    if (!source.record || broken_[item]) return nullptr;
    try {
      std::shared_ptr<const Record> record =
          platform::ReadRecord<Record>(*source.record, assets_, std::string(Kind()) + " " + source.id);
      records_[item] = record;
      return record;
    } catch (const platform::SceneFormatError& error) {
      broken_[item] = true;
      platform::log::Error(std::string("A catalogue item is left out: ") + error.what());
      return nullptr;
    }
  }
  // The item whose record (read by RecordOf, still held) is `record`, or RecyclingGrid::npos.
  std::size_t ItemOf(const Record* record) const {
    for (std::size_t item = 0; item < records_.size(); ++item)
      if (record && records_[item].lock().get() == record) return item;
    return platform::RecyclingGrid::npos;
  }

  std::string EntryName(std::size_t item) const override {
    return item < Items().size() ? ::EntryName(Items()[item].id) : std::string();
  }

 protected:
  // Takes the document shown now and gives the grid every item.
  void Awake() override {
    assets_ = platform::Engine::Current().Scenes().AssetsRoot();
    try {
      document_ = CatalogueShelf::Current(assets_);
    } catch (const std::exception& error) {
      // The scene could not have loaded without it; a document that goes bad meanwhile shows empty.
      platform::log::Error(std::string("the catalogue does not show: ") + error.what());
      document_ = std::make_shared<const CatalogueDocument>();
    }
    if (auto* grid = GetComponent<platform::RecyclingGrid>()) {
      std::vector<std::size_t> all(Items().size());
      std::iota(all.begin(), all.end(), std::size_t{0});
      grid->SetItems(std::move(all));
    } else {
      platform::log::Error("the catalogue binder on \"" + GetObject().Path() + "\" has no RecyclingGrid beside it");
    }
  }

  // "mods" or "skins", for messages.
  virtual const char* Kind() const = 0;
  virtual const std::vector<CatalogueItem>& Of(const CatalogueDocument& document) const = 0;

 private:
  static inline const std::vector<CatalogueItem> kNone;
  std::shared_ptr<const CatalogueDocument> document_;
  std::filesystem::path assets_;
  std::vector<std::weak_ptr<const Record>> records_;
  std::vector<bool> broken_;  // read once and found not to check
};

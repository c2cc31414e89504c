#pragma once
// SkinCatalogue: the binder of the skins catalogue's grid (beside its RecyclingGrid): each
// shown entry's Skin is bound to its item's record (see CatalogueBinder). A skin saved a
// moment ago keeps its downloaded label for the rest of its time on whichever entry shows
// it, and on no other.
#include <cstddef>
#include <map>

#include "content/CatalogueBinder.h"
#include "platform/scene/Fields.h"
#include "skins/SkinData.h"

class SkinCatalogue : public CatalogueBinder<SkinData> {
 public:
  bool BindEntry(platform::Object& entry, std::size_t item) override;
  void ReleaseEntry(platform::Object& entry) override;

  static void DescribeFields(platform::FieldList<SkinCatalogue>&) {}

 protected:
  const char* Kind() const override { return "skins"; }
  const std::vector<CatalogueItem>& Of(const CatalogueDocument& document) const override { return document.skins; }

 private:
  void OnSaved(std::shared_ptr<const SkinData> record);

  // Item -> the frame time at which its label goes.
  std::map<std::size_t, double> labelUntil_;
};

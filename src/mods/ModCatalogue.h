#pragma once
// ModCatalogue: the binder of the mods catalogue's grid (beside its RecyclingGrid): each
// shown entry's Mod is bound to its item's record (see CatalogueBinder).
#include <cstddef>

#include "content/CatalogueBinder.h"
#include "mods/ModData.h"
#include "platform/scene/Fields.h"

class ModCatalogue : public CatalogueBinder<ModData> {
 public:
  bool BindEntry(platform::Object& entry, std::size_t item) override;

  static void DescribeFields(platform::FieldList<ModCatalogue>&) {}

 protected:
  const char* Kind() const override { return "mods"; }
  const std::vector<CatalogueItem>& Of(const CatalogueDocument& document) const override { return document.mods; }
};

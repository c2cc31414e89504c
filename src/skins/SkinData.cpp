#include "skins/SkinData.h"

void SkinData::DescribeFields(platform::FieldList<SkinData>& fields) {
  // Decoded as the catalogue draws it, at the size it draws it.
  fields.FieldWith<platform::DeferredPicture>("DisplayedIcon", &SkinData::_displayedIcon).Field("SkinTexturePath", &SkinData::_skinTexturePath);
}

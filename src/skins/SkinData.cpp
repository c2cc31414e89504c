#include "skins/SkinData.h"

void SkinData::DescribeFields(platform::FieldList<SkinData>& fields) {
  fields.Field("DisplayedIcon", &SkinData::_displayedIcon).Field("SkinTexturePath", &SkinData::_skinTexturePath);
}

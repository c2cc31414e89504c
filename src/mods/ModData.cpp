#include "mods/ModData.h"

void ModData::DescribeFields(platform::FieldList<ModData>& fields) {
  fields.Field("MainIcon", &ModData::_mainIcon)
      .Field("ModName", &ModData::_modName)
      // Shown only by the windows a catalogue entry opens: decoded there, not with the catalogue.
      .FieldWith<platform::DeferredPictures>("Screenshots", &ModData::_screenshots)
      .Field("FirstDescription", &ModData::_firstDescription)
      .Field("SecondDescription", &ModData::_secondDescription)
      .Field("ModPath", &ModData::_modPath);
}

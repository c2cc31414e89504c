#pragma once
// InstalledModsRefresh: put in a scene that shows the installed state (the mods catalogue,
// My mods); when the scene starts it lists the data folder again, so an install or a
// removal made meanwhile shows.
#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

class InstalledModsRefresh : public platform::Component {
 public:
  static void DescribeFields(platform::FieldList<InstalledModsRefresh>&) {}

 protected:
  void Start() override;
};

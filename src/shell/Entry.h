#pragma once
// Entry: starts the app's work when the start-up scene starts, by handing the loading
// screen its queue of one start-up operation.
#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

class Entry : public platform::Component {
 public:
  static void DescribeFields(platform::FieldList<Entry>& fields);

 protected:
  void Start() override;

 private:
  float _initialLoadingTime = 0;
};

/*
 * Builds a queue holding one start-up operation and passes it to the loading screen, which runs
 * it.
 */
#include "shell/Entry.h"

#include <memory>
#include <stdexcept>

#include "shell/LoadingScreen.h"
#include "shell/MainLoadingOperation.h"

void Entry::Start() {
  Loading::LoadingQueue queue;
  queue.push_back(std::make_shared<Loading::MainLoadingOperation>(_initialLoadingTime));
  auto* screen = Loading::LoadingScreen::Instance();
  // The instance is set in the screen's Awake, so that must have run before this.
  if (!screen) throw std::runtime_error("Entry cannot start: the start-up scene has no LoadingScreen");
  screen->Load(std::move(queue));
}

void Entry::DescribeFields(platform::FieldList<Entry>& fields) {
  fields.Field("_initialLoadingTime", &Entry::_initialLoadingTime);
}

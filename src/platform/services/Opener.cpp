#include "platform/services/Opener.h"

#include <utility>

#include "platform/base/EngineContext.h"
#include "platform/services/DesktopOpener.h"

namespace platform {
namespace {

// A state of the engine's context: a nested engine starts with the enclosing one's opener.
struct InstalledOpener {
  std::shared_ptr<Opener> opener = std::make_shared<DesktopOpener>();
};

std::shared_ptr<Opener>& Installed() { return EngineContext::OfThisThread().State<InstalledOpener>().opener; }

}  // namespace

Opener& Opener::Current() { return *Installed(); }

std::shared_ptr<Opener> Opener::Install(std::shared_ptr<Opener> opener) {
  if (!opener) opener = std::make_shared<DesktopOpener>();
  return std::exchange(Installed(), std::move(opener));
}

}  // namespace platform

#include "platform/services/Opener.h"

#include <utility>

#include "platform/services/DesktopOpener.h"

namespace platform {
namespace {

std::shared_ptr<Opener>& Installed() {
  static std::shared_ptr<Opener> opener = std::make_shared<DesktopOpener>();
  return opener;
}

}  // namespace

Opener& Opener::Current() { return *Installed(); }

std::shared_ptr<Opener> Opener::Install(std::shared_ptr<Opener> opener) {
  if (!opener) opener = std::make_shared<DesktopOpener>();
  return std::exchange(Installed(), std::move(opener));
}

}  // namespace platform

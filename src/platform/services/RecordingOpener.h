#pragma once
// RecordingOpener: a test double that keeps what it was asked to open, in order.
#include <string>
#include <vector>

#include "platform/services/Opener.h"

namespace platform {

class RecordingOpener final : public Opener {
 public:
  void Open(const std::string& target) override { opened_.push_back(target); }
  const std::vector<std::string>& Opened() const noexcept { return opened_; }
  void Clear() { opened_.clear(); }

 private:
  std::vector<std::string> opened_;
};

}  // namespace platform

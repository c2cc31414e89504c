#pragma once
// Authored: a thing that scene files configure, as this layer knows it. The registry makes
// the registered types and reads their fields through this base; the layer above gives
// each of its components this base, so that scene files never need to know what a
// component is beyond it.
namespace platform {

class Authored {
 public:
  virtual ~Authored() = default;

 protected:
  Authored() = default;
  Authored(const Authored&) = default;
  Authored& operator=(const Authored&) = default;
};

}  // namespace platform

#pragma once
// ColorChangerError: a colour group or changer whose object lacks what it colours through;
// the message names the object.
#include <stdexcept>

class ColorChangerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

#pragma once
// Error types that the engine raises and the app may catch by type.
#include <stdexcept>
#include <string>

namespace platform {

// An operation that is not valid in the object's current state, such as answering a
// completion source a second time.
class InvalidOperation : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Use of an object, component or widget after it was destroyed.
class MissingObject : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A lookup by key that found nothing; the message names the key.
class KeyNotFound : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A scene file that cannot be loaded; the message names the file, the object and the field.
class SceneFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform

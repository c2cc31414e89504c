/*
 * Phrases a value's kind so that it can stand inside an error message.
 */
#include "platform/scene/SceneValue.h"

namespace platform {

const char* SceneValue::KindName() const noexcept {
  switch (GetKind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return "true or false";
    case Kind::Integer: return "a whole number";
    case Kind::Number: return "a number";
    case Kind::String: return "a text";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
  }
  // Reached only if the variant's index matches no enumerator.
  return "an unknown value";
}

}  // namespace platform

/*
 * Turns a problem in a record read outside any scene into a SceneFormatError that gives the
 * reader's place and the field path.
 */
#include "platform/scene/RecordReader.h"

#include <utility>

#include "platform/base/Errors.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform::detail {

RecordContext::RecordContext(std::filesystem::path assets, std::string where)
    : assets_(std::move(assets)), where_(std::move(where)) {}

void RecordContext::Fail(const std::string& problem) const {
  std::string field;
  // Names are joined by dots, indexes are not: "items", "[2]", "icon" gives items[2].icon.
  for (const std::string& segment : path_) field += (field.empty() || segment.front() == '[' ? "" : ".") + segment;
  throw SceneFormatError(where_ + (field.empty() ? "" : ", field \"" + field + "\"") + ": " + problem);
}

const ComponentRegistry& RecordContext::Registry() const { return ComponentRegistry::Global(); }

}  // namespace platform::detail

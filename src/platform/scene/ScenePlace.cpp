/*
 * Builds the text of scene-file error messages: where a problem lies, from the file down to the
 * field path, and which fields a type declares.
 */
#include "platform/scene/ScenePlace.h"

namespace platform::sceneread {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string KnownFields(const ComponentType& type) {
  if (type.fields.empty()) return type.name + " has no authored fields";
  std::string names;
  for (const auto& field : type.fields) names += (names.empty() ? "" : ", ") + field.name;
  return type.name + " has " + names;
}

void ScenePlace::Fail(const std::string& problem) const {
  std::string message = file_ + ": ";
  if (!object_.empty()) message += object_;
  if (!component_.empty()) message += ", component " + component_;
  if (!path_.empty()) {
    std::string path;
    // A segment that starts with '[' is joined without a dot, so "rect", "anchors", "[2]" reads
    // rect.anchors[2].
    for (const auto& segment : path_) path += (path.empty() || segment.starts_with('[') ? "" : ".") + segment;
    message += (object_.empty() ? "field " : ", field ") + Quoted(path);
  }
  if (!object_.empty() || !path_.empty()) message += ": ";
  throw SceneFormatError(message + problem);
}

}  // namespace platform::sceneread

#pragma once
// What the scene reader's two passes (SceneExpansion, SceneCheck) share: the place in a file
// that a problem names (file, object, component, field path), and what becomes of a problem:
// the loader stops at the first, the validator lists each and goes on with the next unit.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace platform::sceneread {

std::string Quoted(std::string_view text);
// "Image has color, sprite", for a message about a field the type does not declare.
std::string KnownFields(const ComponentType& type);

// A place in a scene or prefab file: its Fail throws a SceneFormatError naming the file,
// `object` (how messages name it, the instances around it included), `component` and the
// field path pushed so far. As a FieldCheck it serves what reads no references (ids,
// rects, component types); the checking pass extends it for fields.
class ScenePlace : public FieldCheck {
 public:
  // `registry`, `assets` and `file` must outlive the place.
  ScenePlace(const ComponentRegistry& registry, const std::filesystem::path& assets, const std::string& file,
             std::string object = {}, std::string component = {}, std::vector<std::string> path = {})
      : registry_(registry),
        assets_(assets),
        file_(file),
        object_(std::move(object)),
        component_(std::move(component)),
        path_(std::move(path)) {}

  [[noreturn]] void Fail(const std::string& problem) const override;
  bool HasObject(std::string_view /*id*/) const override { return false; }
  bool HasComponentType(std::string_view typeName) const override { return registry_.Find(typeName) != nullptr; }
  const std::filesystem::path& AssetsRoot() const override { return assets_; }
  void PushPath(std::string segment) override { path_.push_back(std::move(segment)); }
  void PopPath() override { path_.pop_back(); }

  const std::vector<std::string>& Path() const noexcept { return path_; }

 protected:
  const ComponentRegistry& registry_;

 private:
  const std::filesystem::path& assets_;
  const std::string& file_;
  std::string object_;
  std::string component_;
  std::vector<std::string> path_;
};

// The problems of one read. The loader's (not collecting) stop at the first; the
// validator's (collecting) are listed, each ending only the unit it was found in.
class SceneProblems {
 public:
  explicit SceneProblems(bool collect) : collect_(collect) {}

  bool Collecting() const noexcept { return collect_; }

  // Runs `work`, one unit of the file. A problem it finds ends the read, or, when
  // collecting, only the unit: it is listed unless `quiet` (a repeated prefab instance,
  // whose problems were listed with its first instance).
  template <class Work>
  void Guard(bool quiet, Work&& work) {
    try {
      work();
    } catch (const SceneFormatError& error) {
      if (!collect_) throw;
      if (!quiet) list_.push_back(error.what());
    }
  }
  void Add(std::string message) { list_.push_back(std::move(message)); }
  std::vector<std::string> Take() { return std::move(list_); }

 private:
  bool collect_;
  std::vector<std::string> list_;
};

}  // namespace platform::sceneread

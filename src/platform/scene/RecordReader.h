#pragma once
// RecordReader: reads one record (a type with its own DescribeFields) from a value outside
// any scene, checked exactly as a scene's field of that type is, then read: a catalogue
// entry bound to its record when it is shown, not when its scene loads. On the main thread
// (a picture field decodes through the shared cache there).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Fields.h"

namespace platform {

namespace detail {
// A FieldCheck and a FieldResolve in one, for a value that names no objects.
class RecordContext final : public FieldCheck, public FieldResolve {
 public:
  RecordContext(std::filesystem::path assets, std::string where);
  [[noreturn]] void Fail(const std::string& problem) const override;
  bool HasObject(std::string_view) const override { return false; }
  bool HasComponentType(std::string_view) const override { return false; }
  const std::filesystem::path& AssetsRoot() const override { return assets_; }
  const ComponentRegistry& Registry() const override;
  void Keep(std::shared_ptr<const void> value) override { kept_.push_back(std::move(value)); }
  void PushPath(std::string segment) override { path_.push_back(std::move(segment)); }
  void PopPath() override { path_.pop_back(); }

 private:
  std::filesystem::path assets_;
  std::string where_;
  std::vector<std::string> path_;
  std::vector<std::shared_ptr<const void>> kept_;
};
}  // namespace detail

// The record `value` describes, its pictures relative to `assets`. Throws SceneFormatError
// whose message begins with `where` and names the field when the value does not check.
template <class R>
  requires DescribesFields<R>
std::shared_ptr<R> ReadRecord(const SceneValue& value, const std::filesystem::path& assets, const std::string& where) {
  detail::RecordContext context(assets, where);
  FieldTraits<R>::Check(value, context);
  auto record = std::make_shared<R>();
  FieldTraits<R>::Read(value, *record, context);
  return record;
}

}  // namespace platform

// Scene file format (assets/scenes/<Name>.scene.json), as the loader reads it:
//
//   {"objects": [ ...root objects, in order... ]}
//
//   object:    {"id": "unique-in-file", "name": "Shown Name", "active": true,
//               "rect": {"anchors": [minX, minY, maxX, maxY], "pivot": [x, y],
//                        "position": [x, y], "size": [w, h], "scale": [x, y, z]},
//               "components": [ ...components... ], "children": [ ...objects... ]}
//   component: {"type": "Image", "enabled": true, ...authored fields of that type...}
//
// Only "id" is required: "name" defaults to the id, "active" to true and each rect member
// to the RectTransform default. Field values follow the FieldTraits of the field's C++
// type (Fields.h); a reference is {"ref": "id"} or {"ref": "id", "component": "Type"}.
// Members not listed here are errors, so that a misspelt name never goes unnoticed.
#include "platform/scene/SceneReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneJson.h"

namespace platform {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read: " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error(file.string() + ": cannot be read: " + std::strerror(errno));
  return std::move(text).str();
}

std::string KnownFields(const ComponentType& type) {
  if (type.fields.empty()) return type.name + " has no authored fields";
  std::string names;
  for (const auto& field : type.fields) names += (names.empty() ? "" : ", ") + field.name;
  return type.name + " has " + names;
}

// Checks one file. Each problem is a SceneFormatError thrown by Fail; when collecting
// (the validator), a problem ends only the unit it was found in and checking goes on.
class Checker final : public FieldCheck {
 public:
  Checker(const ComponentRegistry& registry, const std::filesystem::path& assets, const std::filesystem::path& file,
          bool collect)
      : registry_(registry), assets_(assets), file_(file.string()), collect_(collect) {}

  void Run(ParsedScene& scene) {
    try {
      scene.document = ParseSceneJson(ReadWholeFile(file_));
    } catch (const SceneFormatError& error) {
      throw SceneFormatError(file_ + ": " + error.what());
    }
    const SceneValue& top = scene.document;
    if (!top.IsObject()) Fail(std::string("expected an object {\"objects\": [...]}, found ") + top.KindName());
    for (const auto& [key, value] : top.AsObject())
      if (key != "objects") Fail("unknown member " + Quoted(key) + " (a scene file holds only \"objects\")");
    const SceneValue* roots = top.Find("objects");
    if (!roots) Fail("missing \"objects\"");
    if (!roots->IsArray()) Fail(std::string("\"objects\": expected a list, found ") + roots->KindName());

    for (std::size_t i = 0; i < roots->AsArray().size(); ++i)
      ReadObject(roots->AsArray()[i], "objects[" + std::to_string(i) + "]", -1, scene);
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
      object_ = labels_[i];
      CheckFields(scene.objects[i], *componentLists_[i]);
    }
  }

  void CheckCompanions(const ParsedScene& scene) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
      const ParsedObject& object = scene.objects[i];
      object_ = labels_[i];
      for (const ParsedComponent& component : object.components) {
        if (!component.type) continue;
        component_ = component.type->name;
        if (component.type->rootOnly && object.parent >= 0)
          Guard([&] { Fail("may sit only on a root object of its scene"); });
        for (const std::string& companion : component.type->companions)
          Guard([&] {
            if (!CarriesCompanion(object, companion))
              Fail("needs a " + companion + " component on the same object");
          });
      }
      component_.clear();
    }
  }

  std::vector<std::string>& Problems() { return problems_; }

  // A companion is met by a component of that type, or of a type that provides it.
  static bool CarriesCompanion(const ParsedObject& object, const std::string& companion) {
    for (const ParsedComponent& component : object.components) {
      if (!component.type) continue;
      const auto& provides = component.type->provides;
      if (component.type->name == companion || std::ranges::find(provides, companion) != provides.end()) return true;
    }
    return false;
  }

  // ---- FieldCheck ----
  [[noreturn]] void Fail(const std::string& problem) const override {
    std::string message = file_ + ": ";
    if (!object_.empty()) message += object_;
    if (!component_.empty()) message += ", component " + component_;
    if (!path_.empty()) {
      std::string path;
      for (const auto& segment : path_) path += (path.empty() || segment.starts_with('[') ? "" : ".") + segment;
      message += (object_.empty() ? "field " : ", field ") + Quoted(path);
    }
    if (!object_.empty() || !path_.empty()) message += ": ";
    throw SceneFormatError(message + problem);
  }
  bool HasObject(std::string_view id) const override { return typesById_.contains(id); }
  bool HasComponentType(std::string_view typeName) const override { return registry_.Find(typeName) != nullptr; }
  bool ObjectHasComponent(std::string_view id, std::string_view typeName) const override {
    auto found = typesById_.find(id);
    if (found == typesById_.end()) return false;
    for (const std::string& type : found->second)
      if (type == typeName) return true;
    return false;
  }
  bool ObjectHasMethod(std::string_view id, std::string_view typeName, std::string_view method) const override {
    auto found = typesById_.find(id);
    if (found == typesById_.end()) return false;
    for (const std::string& type : found->second) {
      if (!typeName.empty() && type != typeName) continue;
      const ComponentType* registered = registry_.Find(type);
      if (registered && registered->FindMethod(method)) return true;
    }
    return false;
  }
  const std::filesystem::path& AssetsRoot() const override { return assets_; }
  void PushPath(std::string segment) override { path_.push_back(std::move(segment)); }
  void PopPath() override { path_.pop_back(); }

 private:
  template <class Work>
  void Guard(Work&& work) {
    std::vector<std::string> path = path_;
    try {
      work();
    } catch (const SceneFormatError& error) {
      if (!collect_) throw;
      problems_.push_back(error.what());
      path_ = std::move(path);
    }
  }

  void SetObject(std::string_view id) { object_ = "object " + Quoted(id); }

  void ReadObject(const SceneValue& value, const std::string& where, int parent, ParsedScene& scene) {
    object_ = "the object at " + where;
    component_.clear();
    path_.clear();
    if (!value.IsObject()) {
      Guard([&] { Fail(std::string("expected an object, found ") + value.KindName()); });
      return;
    }
    ParsedObject object;
    object.parent = parent;
    bool identified = false;
    Guard([&] {
      object.id = ReadId(value, where);
      identified = true;
    });
    if (identified) SetObject(object.id);
    object.name = object.id;

    static const SceneValue kEmptyList = SceneValue::MakeArray({});
    const SceneValue* components = &kEmptyList;
    const SceneValue* children = &kEmptyList;
    for (const auto& [key, member] : value.AsObject()) {
      Guard([&] {
        FieldCheck::Scope scope(*this, key);
        if (key == "id") return;
        if (key == "name") {
          if (!member.IsString()) Fail(std::string("expected a text, found ") + member.KindName());
          object.name = member.AsString();
        } else if (key == "active") {
          if (!member.IsBool()) Fail(std::string("expected true or false, found ") + member.KindName());
          object.active = member.AsBool();
        } else if (key == "rect") {
          ReadRect(member, object.rect);
        } else if (key == "components" || key == "children") {
          if (!member.IsArray()) Fail(std::string("expected a list, found ") + member.KindName());
          (key == "components" ? components : children) = &member;
        } else {
          Fail("unknown member (an object holds id, name, active, rect, components, children)");
        }
      });
    }
    for (std::size_t i = 0; i < components->AsArray().size(); ++i) {
      // An unusable entry stays as a component without type, keeping the file's positions.
      ParsedComponent component;
      Guard([&] { component = ReadComponentType(components->AsArray()[i], i); });
      object.components.push_back(std::move(component));
    }
    component_.clear();
    if (identified) {
      auto& types = typesById_[object.id];
      for (const ParsedComponent& component : object.components)
        if (component.type) types.push_back(component.type->name);
    }

    int index = static_cast<int>(scene.objects.size());
    scene.objects.push_back(std::move(object));
    componentLists_.push_back(components);
    labels_.push_back(object_);
    for (std::size_t i = 0; i < children->AsArray().size(); ++i)
      ReadObject(children->AsArray()[i], where + ".children[" + std::to_string(i) + "]", index, scene);
  }

  std::string ReadId(const SceneValue& value, const std::string& where) {
    const SceneValue* id = value.Find("id");
    if (!id) Fail("missing \"id\"");
    if (!id->IsString()) {
      FieldCheck::Scope scope(*this, "id");
      Fail(std::string("expected a text, found ") + id->KindName());
    }
    const std::string& text = id->AsString();
    if (text.empty()) Fail("the id is empty");
    auto [first, added] = firstUse_.emplace(text, where);
    if (!added) {
      SetObject(text);
      Fail("the id is used twice (first by the object at " + first->second + ", again at " + where + ")");
    }
    return text;
  }

  void ReadRect(const SceneValue& value, RectTransform& rect) {
    if (!value.IsObject()) Fail(std::string("expected an object, found ") + value.KindName());
    for (const auto& [key, member] : value.AsObject()) {
      FieldCheck::Scope scope(*this, key);
      if (key == "anchors") {
        detail::CheckNumberArray(member, *this, 4, false);
        rect.anchorMin = {detail::NumberAt(member, 0, 0), detail::NumberAt(member, 1, 0)};
        rect.anchorMax = {detail::NumberAt(member, 2, 0), detail::NumberAt(member, 3, 0)};
      } else if (key == "pivot" || key == "position" || key == "size") {
        detail::CheckNumberArray(member, *this, 2, false);
        Vec2& target = key == "pivot" ? rect.pivot : key == "position" ? rect.position : rect.size;
        target = {detail::NumberAt(member, 0, 0), detail::NumberAt(member, 1, 0)};
      } else if (key == "scale") {
        detail::CheckNumberArray(member, *this, 3, false);
        rect.scale = {detail::NumberAt(member, 0, 1), detail::NumberAt(member, 1, 1), detail::NumberAt(member, 2, 1)};
      } else {
        Fail("unknown member (a rect holds anchors, pivot, position, size, scale)");
      }
    }
  }

  ParsedComponent ReadComponentType(const SceneValue& value, std::size_t index) {
    component_.clear();
    FieldCheck::Scope scope(*this, "components[" + std::to_string(index) + "]");
    if (!value.IsObject()) Fail(std::string("expected a component {\"type\": name, ...}, found ") + value.KindName());
    const SceneValue* type = value.Find("type");
    if (!type) Fail("missing \"type\"");
    if (!type->IsString()) {
      FieldCheck::Scope typeScope(*this, "type");
      Fail(std::string("expected a text, found ") + type->KindName());
    }
    ParsedComponent component;
    component.type = registry_.Find(type->AsString());
    if (!component.type) Fail("unknown component type " + Quoted(type->AsString()));
    return component;
  }

  void CheckFields(ParsedObject& object, const SceneValue& components) {
    for (std::size_t i = 0; i < object.components.size(); ++i) {
      ParsedComponent& component = object.components[i];
      if (!component.type) continue;
      component_ = component.type->name;
      for (const auto& [key, value] : components.AsArray()[i].AsObject()) {
        if (key == "type") continue;
        if (key == "enabled") {
          Guard([&] {
            FieldCheck::Scope scope(*this, key);
            if (!value.IsBool()) Fail(std::string("expected true or false, found ") + value.KindName());
            component.enabled = value.AsBool();
          });
          continue;
        }
        Guard([&] {
          FieldCheck::Scope scope(*this, key);
          const auto* field = component.type->FindField(key);
          if (!field) Fail("unknown field (" + KnownFields(*component.type) + ")");
          try {
            field->check(value, *this);
          } catch (const SceneFormatError&) {
            throw;
          } catch (const std::exception& error) {
            // A field type's own failure (a picture that does not decode) still names the place.
            Fail(error.what());
          }
          component.fields.emplace_back(field, &value);
        });
      }
    }
    component_.clear();
  }

  const ComponentRegistry& registry_;
  const std::filesystem::path& assets_;
  std::string file_;
  bool collect_;
  std::string object_;
  std::string component_;
  std::vector<std::string> path_;
  std::map<std::string, std::vector<std::string>, std::less<>> typesById_;
  std::map<std::string, std::string, std::less<>> firstUse_;
  // Per parsed object: its list of components and how messages name it.
  std::vector<const SceneValue*> componentLists_;
  std::vector<std::string> labels_;
  std::vector<std::string> problems_;
};

}  // namespace

SceneReader::SceneReader(const ComponentRegistry& registry, std::filesystem::path assets)
    : registry_(registry), assets_(std::move(assets)) {}

std::unique_ptr<ParsedScene> SceneReader::Read(const std::filesystem::path& file, std::string name) const {
  auto scene = std::make_unique<ParsedScene>();
  scene->name = std::move(name);
  scene->file = file;
  Checker(registry_, assets_, file, false).Run(*scene);
  return scene;
}

std::vector<std::string> SceneReader::Problems(const std::filesystem::path& file) const {
  ParsedScene scene;
  Checker checker(registry_, assets_, file, true);
  try {
    checker.Run(scene);
    checker.CheckCompanions(scene);
  } catch (const std::exception& error) {
    // Problems that leave nothing further to check: unreadable, not JSON, no object list.
    checker.Problems().push_back(error.what());
  }
  return std::move(checker.Problems());
}

}  // namespace platform

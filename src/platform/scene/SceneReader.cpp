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
//
// An object may also take children from outside the file: "instancesFrom": "<list>" names
// a list registered with ComponentRegistry::RegisterInstanceList, whose objects follow the
// authored children and are read and checked as if they were written there.
//
// Prefabs (assets/prefabs/<Name>.prefab.json) hold exactly one root object in the same
// format. An object that names a prefab is an instance of it:
//
//   instance:  {"id": "mod-lumber", "name": "Lumber", "prefab": "ModEntry", "rect": {...},
//               "active": true, "overrides": {"<id in the prefab>": {"<Type>": {"<field>": value}}}}
//
// The instance's root takes the instance's id and name (the name defaults to the id, as
// for any object), and its active flag and rect when given (a given rect replaces the
// prefab root's whole rect). The objects inside get the ids "<instance id>/<id in the
// prefab>"; references inside the prefab and inside override values resolve within the
// instance. An override names the first component of that type on that object and
// replaces the listed fields, which the type must declare. Instances may nest; a prefab
// that instances itself, directly or through others, is an error.
#include "platform/scene/SceneReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/base/Errors.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneJson.h"

namespace platform {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

constexpr const char* kPrefabSuffix = ".prefab.json";
// Nested prefabs multiply; a scene past this many objects is taken as a mistake.
constexpr std::size_t kMaxObjects = 50000;

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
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
  enum class Mode { Scene, Prefab };

  Checker(const ComponentRegistry& registry, const std::filesystem::path& assets, const std::filesystem::path& file,
          bool collect, Mode mode = Mode::Scene)
      : registry_(registry), assets_(assets), file_(file.string()), collect_(collect), mode_(mode) {
    if (mode_ == Mode::Prefab) {
      std::string name = file.filename().string();
      if (name.ends_with(kPrefabSuffix)) name.resize(name.size() - std::string_view(kPrefabSuffix).size());
      stack_.push_back(std::move(name));
    }
  }

  void Run(ParsedScene& scene) {
    scene_ = &scene;
    scene.document = ReadSceneJsonFile(file_);
    const SceneValue& roots = TopObjects(scene.document, mode_ == Mode::Prefab);
    for (std::size_t i = 0; i < roots.AsArray().size(); ++i)
      ReadObject(roots.AsArray()[i], "objects[" + std::to_string(i) + "]", -1, scene);
    overrides_.resize(scene.objects.size());
    for (std::size_t i = 0; i < scene.objects.size(); ++i) CheckFields(scene, i);
    quiet_ = false;
    KeepBrokenItemsRead(scene);
  }

  // Only a broken value that a field ends up reading is an item left out: a prefab's own
  // record that every instance overrides is never read.
  void KeepBrokenItemsRead(ParsedScene& scene) {
    std::set<const SceneValue*> read;
    for (const ParsedObject& object : scene.objects)
      for (const ParsedComponent& component : object.components)
        for (const ParsedField& field : component.fields) read.insert(field.value);
    for (const auto& [value, message] : broken_) {
      if (!read.contains(value)) continue;
      if (collect_) {
        problems_.push_back(message);
      } else {
        scene.brokenValues.insert(value);
        scene.brokenItems.push_back(message);
      }
    }
  }

  void CheckCompanions(const ParsedScene& scene) {
    checkScope_.clear();
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
      const ParsedObject& object = scene.objects[i];
      object_ = Label(info_[i]);
      quiet_ = info_[i].quiet;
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
    quiet_ = false;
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
  bool HasObject(std::string_view id) const override { return typesById_.contains(checkScope_ + std::string(id)); }
  bool HasComponentType(std::string_view typeName) const override { return registry_.Find(typeName) != nullptr; }
  bool ObjectHasComponent(std::string_view id, std::string_view typeName) const override {
    auto found = typesById_.find(checkScope_ + std::string(id));
    if (found == typesById_.end()) return false;
    for (const std::string& type : found->second)
      if (type == typeName) return true;
    return false;
  }
  bool ObjectHasMethod(std::string_view id, std::string_view typeName, std::string_view method) const override {
    auto found = typesById_.find(checkScope_ + std::string(id));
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
  void Keep(std::shared_ptr<const void> value) override {
    if (scene_ && !collect_) scene_->kept.push_back(std::move(value));
  }
  void BrokenItem(const SceneValue& value, const std::string& message) override {
    // A repeated instance's items were reported with its first instance.
    if (brokenSeen_.insert(&value).second && !(collect_ && quiet_)) broken_.emplace_back(&value, message);
  }

 private:
  // What an instance gives its prefab's root in place of the prefab's own.
  struct InstanceRoot {
    std::string id;
    std::string name;
    std::optional<bool> active;
    std::optional<RectTransform> rect;
  };
  struct ObjectInfo {
    const SceneValue* components = nullptr;
    std::uint32_t chain = 0;  // with `local`, how messages name the object
    std::string local;
    std::uint32_t scope = 0;
    bool quiet = false;
  };
  struct Override {
    std::size_t component = 0;
    const FieldList<Authored>::FieldEntry* field = nullptr;
    const SceneValue* value = nullptr;
    std::uint32_t scope = 0;
    std::string label;
    std::vector<std::string> path;
    bool quiet = false;
  };
  struct Prefab {
    std::filesystem::path file;
    const SceneValue* root = nullptr;
    std::string error;  // why it cannot be used, when root is null
    bool expanded = false;
    bool reported = false;
  };

  template <class Work>
  void Guard(Work&& work) {
    std::vector<std::string> path = path_;
    try {
      work();
    } catch (const SceneFormatError& error) {
      if (!collect_) throw;
      // A repeated instance's prefab problems were reported with its first instance.
      if (!quiet_) problems_.push_back(error.what());
      path_ = std::move(path);
    }
  }

  // The root list of a parsed file; a prefab holds exactly one plain object.
  const SceneValue& TopObjects(const SceneValue& top, bool prefab) const {
    if (!top.IsObject()) Fail(std::string("expected an object {\"objects\": [...]}, found ") + top.KindName());
    for (const auto& [key, value] : top.AsObject())
      if (key != "objects")
        Fail("unknown member " + Quoted(key) + " (a " + (prefab ? "prefab" : "scene") + " file holds only \"objects\")");
    const SceneValue* roots = top.Find("objects");
    if (!roots) Fail("missing \"objects\"");
    if (!roots->IsArray()) Fail(std::string("\"objects\": expected a list, found ") + roots->KindName());
    if (prefab) {
      if (roots->AsArray().size() != 1)
        Fail("a prefab holds exactly one root object in \"objects\", found " + std::to_string(roots->AsArray().size()));
      const SceneValue& root = roots->AsArray()[0];
      if (root.IsObject() && root.Find("prefab"))
        Fail("the root object of a prefab cannot itself be an instance of a prefab");
    }
    return *roots;
  }

  // Messages name objects by the instances around them; the text is put together only
  // when needed, as a scene of nested instances has many objects.
  const std::string& Chain() const { return chains_[chain_]; }
  void SetObject(std::string local) {
    object_ = Chain() + local;
    local_ = std::move(local);
  }
  void SetObjectId(std::string_view id) { SetObject("object " + Quoted(id)); }
  std::string Label(const ObjectInfo& info) const { return chains_[info.chain] + info.local; }

  void ReadObject(const SceneValue& value, const std::string& where, int parent, ParsedScene& scene,
                  const InstanceRoot* root = nullptr) {
    SetObject("the object at " + where);
    component_.clear();
    path_.clear();
    if (scene.objects.size() >= kMaxObjects)
      Fail("the scene has more than " + std::to_string(kMaxObjects) + " objects (are prefabs nested too deep?)");
    if (!value.IsObject()) {
      Guard([&] { Fail(std::string("expected an object, found ") + value.KindName()); });
      return;
    }
    if (!root && value.Find("prefab")) {
      ReadInstance(value, where, parent, scene);
      return;
    }
    ParsedObject object;
    object.parent = parent;
    bool identified = false;
    std::string authored;
    Guard([&] {
      authored = ReadId(value, where);
      identified = true;
    });
    if (identified) {
      SetObjectId(authored);
      object.id = idPrefix_ + authored;
      if (root) {
        object.alias = object.id;
        object.id = root->id;
      }
    }
    object.name = authored;

    static const SceneValue kEmptyList = SceneValue::MakeArray({});
    const SceneValue* components = &kEmptyList;
    const SceneValue* children = &kEmptyList;
    const SceneValue* listed = &kEmptyList;
    std::string listName;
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
        } else if (key == "instancesFrom") {
          listed = &InstanceList(member, scene);
          listName = member.AsString();
        } else {
          Fail("unknown member (an object holds id, name, active, rect, components, children, instancesFrom)");
        }
      });
    }
    if (root) {
      object.name = root->name;
      if (root->active) object.active = *root->active;
      if (root->rect) object.rect = *root->rect;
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
      if (!object.alias.empty()) typesById_[object.alias] = types;
    }

    int index = static_cast<int>(scene.objects.size());
    scene.objects.push_back(std::move(object));
    info_.push_back({components, chain_, local_, scope_, quiet_});
    for (std::size_t i = 0; i < children->AsArray().size(); ++i)
      ReadObject(children->AsArray()[i], where + ".children[" + std::to_string(i) + "]", index, scene);
    for (std::size_t i = 0; i < listed->AsArray().size(); ++i)
      ReadObject(listed->AsArray()[i], "list " + Quoted(listName) + "[" + std::to_string(i) + "]", index, scene);
  }

  // The objects of a registered instance list, kept with the scene that points into them.
  const SceneValue& InstanceList(const SceneValue& name, ParsedScene& scene) {
    if (!name.IsString()) Fail(std::string("expected the name of an instance list, found ") + name.KindName());
    const auto* list = registry_.FindInstanceList(name.AsString());
    if (!list) Fail("no instance list is named " + Quoted(name.AsString()));
    std::shared_ptr<const SceneValue> objects;
    try {
      objects = (*list)(assets_);
    } catch (const std::exception& error) {
      Fail("the instance list " + Quoted(name.AsString()) + " cannot be read: " + error.what());
    }
    if (!objects || !objects->IsArray())
      Fail("the instance list " + Quoted(name.AsString()) + " is not a list of objects");
    scene.instanceLists.push_back(objects);
    return *objects;
  }

  void ReadInstance(const SceneValue& value, const std::string& where, int parent, ParsedScene& scene) {
    InstanceRoot root;
    std::string authored;
    Guard([&] { authored = ReadId(value, where); });
    if (authored.empty()) return;
    root.id = idPrefix_ + authored;
    root.name = authored;
    SetObjectId(authored);

    std::string prefabName;
    const SceneValue* overrides = nullptr;
    bool named = false;
    for (const auto& [key, member] : value.AsObject()) {
      Guard([&] {
        FieldCheck::Scope scope(*this, key);
        if (key == "id") return;
        if (key == "name") {
          if (!member.IsString()) Fail(std::string("expected a text, found ") + member.KindName());
          root.name = member.AsString();
        } else if (key == "active") {
          if (!member.IsBool()) Fail(std::string("expected true or false, found ") + member.KindName());
          root.active = member.AsBool();
        } else if (key == "rect") {
          RectTransform rect;
          ReadRect(member, rect);
          root.rect = rect;
        } else if (key == "prefab") {
          if (!member.IsString()) Fail(std::string("expected a prefab name, found ") + member.KindName());
          if (!IsPlainName(member.AsString()))
            Fail("not a prefab name: " + Quoted(member.AsString()) + " (a file name in prefabs/, without " +
                 kPrefabSuffix + ")");
          prefabName = member.AsString();
          named = true;
        } else if (key == "overrides") {
          if (!member.IsObject()) Fail(std::string("expected an object {\"<id>\": {...}}, found ") + member.KindName());
          overrides = &member;
        } else {
          Fail("unknown member (an instance holds id, name, prefab, rect, active, overrides)");
        }
      });
    }
    if (!named) return;

    Prefab& prefab = prefabs_[prefabName];
    if (prefab.file.empty()) prefab.file = assets_ / "prefabs" / (prefabName + kPrefabSuffix);
    const std::string instanceLabel = Chain() + "instance " + Quoted(authored) + " of prefab " + prefab.file.string();
    object_ = instanceLabel;
    bool usable = false;
    Guard([&] {
      if (auto loop = std::find(stack_.begin(), stack_.end(), prefabName); loop != stack_.end()) {
        std::string cycle;
        for (auto it = loop; it != stack_.end(); ++it) cycle += *it + " -> ";
        Fail("the prefab instances itself (" + cycle + prefabName + ")");
      }
      LoadPrefab(prefab, scene);
      if (!prefab.root) {
        // When collecting, the first instance of an unusable prefab says why.
        if (collect_ && std::exchange(prefab.reported, true)) return;
        Fail(prefab.error);
      }
      usable = true;
    });
    if (!usable) return;

    const std::size_t first = scene.objects.size();
    const std::uint32_t savedChain = chain_;
    const std::string savedPrefix = idPrefix_;
    const std::uint32_t savedScope = scope_;
    const bool savedQuiet = quiet_;
    chains_.push_back(instanceLabel + ": ");
    chain_ = static_cast<std::uint32_t>(chains_.size() - 1);
    idPrefix_ = root.id + "/";
    scene.scopes.push_back(idPrefix_);
    scope_ = static_cast<std::uint32_t>(scene.scopes.size() - 1);
    quiet_ = savedQuiet || (collect_ && std::exchange(prefab.expanded, true));
    stack_.push_back(prefabName);
    ReadObject(*prefab.root, "objects[0]", parent, scene, &root);
    stack_.pop_back();
    quiet_ = savedQuiet;
    if (overrides) ReadOverrides(*overrides, first, instanceLabel, scene);
    chain_ = savedChain;
    idPrefix_ = savedPrefix;
    scope_ = savedScope;
  }

  // Records the overrides of the instance whose objects start at `first`.
  void ReadOverrides(const SceneValue& overrides, std::size_t first, const std::string& label, ParsedScene& scene) {
    object_ = label;
    component_.clear();
    path_.clear();
    overrides_.resize(scene.objects.size());
    FieldCheck::Scope top(*this, "overrides");
    for (const auto& [id, types] : overrides.AsObject()) {
      Guard([&] {
        FieldCheck::Scope scope(*this, id);
        const std::string full = idPrefix_ + id;
        std::size_t target = scene.objects.size();
        for (std::size_t i = first; i < scene.objects.size(); ++i)
          if (scene.objects[i].id == full || scene.objects[i].alias == full) {
            target = i;
            break;
          }
        if (target == scene.objects.size()) Fail("the prefab has no object " + Quoted(id));
        if (!types.IsObject()) Fail(std::string("expected an object {\"<Type>\": {...}}, found ") + types.KindName());
        const ParsedObject& object = scene.objects[target];
        for (const auto& [typeName, fields] : types.AsObject()) {
          FieldCheck::Scope typeScope(*this, typeName);
          std::size_t component = object.components.size();
          for (std::size_t j = 0; j < object.components.size(); ++j)
            if (object.components[j].type && object.components[j].type->name == typeName) {
              component = j;
              break;
            }
          if (component == object.components.size())
            Fail("object " + Quoted(id) + " of the prefab has no component " + typeName);
          if (!fields.IsObject())
            Fail(std::string("expected an object {\"<field>\": value}, found ") + fields.KindName());
          const ComponentType& type = *object.components[component].type;
          for (const auto& [fieldName, fieldValue] : fields.AsObject()) {
            FieldCheck::Scope fieldScope(*this, fieldName);
            const auto* field = type.FindField(fieldName);
            if (!field) Fail("unknown field (" + KnownFields(type) + ")");
            overrides_[target].push_back({component, field, &fieldValue, scope_, label, path_, quiet_});
          }
        }
      });
    }
  }

  void LoadPrefab(Prefab& prefab, ParsedScene& scene) const {
    if (prefab.root || !prefab.error.empty()) return;
    std::error_code exists;
    if (!std::filesystem::is_regular_file(prefab.file, exists)) {
      prefab.error = "the prefab file does not exist";
      return;
    }
    try {
      auto document = std::make_unique<SceneValue>(ReadSceneJsonFile(prefab.file));
      // Checked with the prefab file's name in the message, not the scene's.
      Checker prefabCheck(registry_, assets_, prefab.file, false, Mode::Prefab);
      prefab.root = &prefabCheck.TopObjects(*document, true).AsArray()[0];
      scene.prefabDocuments.push_back(std::move(document));
    } catch (const std::exception& error) {
      prefab.root = nullptr;
      prefab.error = std::string("the prefab cannot be used: ") + error.what();
    }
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
    auto [first, added] = firstUse_.emplace(idPrefix_ + text, Place{chain_, where});
    if (!added) {
      SetObjectId(text);
      Fail("the id is used twice (first by the object at " + chains_[first->second.chain] + first->second.where +
           ", again at " + Chain() + where + ")");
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

  void CheckValue(const FieldList<Authored>::FieldEntry& field, const SceneValue& value) {
    try {
      field.check(value, *this);
    } catch (const SceneFormatError&) {
      throw;
    } catch (const std::exception& error) {
      // A field type's own failure (a picture that does not decode) still names the place.
      Fail(error.what());
    }
  }

  void CheckFields(ParsedScene& scene, std::size_t index) {
    ParsedObject& object = scene.objects[index];
    const ObjectInfo& info = info_[index];
    object_ = Label(info);
    path_.clear();
    quiet_ = info.quiet;
    checkScope_ = scene.scopes[info.scope];
    for (std::size_t i = 0; i < object.components.size(); ++i) {
      ParsedComponent& component = object.components[i];
      if (!component.type) continue;
      component_ = component.type->name;
      for (const auto& [key, value] : info.components->AsArray()[i].AsObject()) {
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
          CheckValue(*field, value);
          component.fields.push_back({field, &value, info.scope});
        });
      }
    }
    // Overrides last, inner instances before outer ones, so the outermost value wins.
    for (const Override& override : overrides_[index]) {
      object_ = override.label;
      component_.clear();
      path_ = override.path;
      quiet_ = override.quiet;
      checkScope_ = scene.scopes[override.scope];
      Guard([&] {
        CheckValue(*override.field, *override.value);
        auto& fields = object.components[override.component].fields;
        ParsedField replacement{override.field, override.value, override.scope};
        auto same = std::find_if(fields.begin(), fields.end(),
                                 [&](const ParsedField& f) { return f.field == override.field; });
        if (same != fields.end())
          *same = replacement;
        else
          fields.push_back(replacement);
      });
    }
    component_.clear();
    path_.clear();
    checkScope_.clear();
  }

  const ComponentRegistry& registry_;
  const std::filesystem::path& assets_;
  std::string file_;
  bool collect_;
  ParsedScene* scene_ = nullptr;  // the scene being read
  // Values the check found broken, with their messages, in the order found.
  std::vector<std::pair<const SceneValue*, std::string>> broken_;
  std::set<const SceneValue*> brokenSeen_;
  Mode mode_;
  std::string object_;
  std::string component_;
  std::vector<std::string> path_;
  std::map<std::string, std::vector<std::string>, std::less<>> typesById_;
  struct Place {
    std::uint32_t chain;
    std::string where;
  };
  std::map<std::string, Place, std::less<>> firstUse_;
  std::vector<ObjectInfo> info_;  // per parsed object
  std::vector<std::vector<Override>> overrides_;  // per parsed object
  // Where reading stands inside nested instances.
  std::vector<std::string> chains_{""};  // "instance "a" of prefab <file>: " per level
  std::uint32_t chain_ = 0;              // the one of the object being read
  std::string local_;                    // how it is named inside its prefab
  std::string idPrefix_;  // "a/" per level
  std::uint32_t scope_ = 0;
  bool quiet_ = false;
  std::vector<std::string> stack_;  // the prefabs being expanded, outermost first
  std::map<std::string, Prefab, std::less<>> prefabs_;
  // The id prefix that references being checked resolve under.
  std::string checkScope_;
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
  return CollectProblems(file, false);
}

std::vector<std::string> SceneReader::PrefabProblems(const std::filesystem::path& file) const {
  return CollectProblems(file, true);
}

std::filesystem::path SceneReader::PrefabFile(std::string_view name) const {
  if (!IsPlainName(name)) throw std::invalid_argument("not a prefab name: " + Quoted(name));
  return assets_ / "prefabs" / (std::string(name) + kPrefabSuffix);
}

std::vector<std::string> SceneReader::CollectProblems(const std::filesystem::path& file, bool prefab) const {
  ParsedScene scene;
  Checker checker(registry_, assets_, file, true, prefab ? Checker::Mode::Prefab : Checker::Mode::Scene);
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

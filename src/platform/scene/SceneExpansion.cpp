/*
 * Flattens a scene or prefab file into a list of objects, parents before children, with each
 * prefab instance replaced by the prefab's own objects. ReadObject walks the tree depth first and
 * passes an entry with a "prefab" member to ReadInstance, which loads the prefab once, opens a
 * Level with its own id prefix and calls ReadObject on the prefab's root. The scene's objects and
 * the notes for the checking pass grow in step, so one index serves both. Both passes work with
 * pointers into the parsed documents, so the ParsedScene has to own these.
 */
#include "platform/scene/SceneExpansion.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/scene/SceneJson.h"
#include "platform/scene/ScenePlace.h"

namespace platform::sceneread {
namespace {

constexpr const char* kPrefabSuffix = ".prefab.json";
// Nested prefabs multiply; a scene past this many objects is taken as a mistake.
constexpr std::size_t kMaxObjects = 50000;

// What an instance gives its prefab's root in place of the prefab's own.
struct InstanceRoot {
  // The full scoped id, such as "a/b" for instance "b" inside instance "a". The prefab's root
  // takes it as its id and keeps its own only as an alias.
  std::string id;
  std::string name;
  // Left unset, the prefab's root keeps its own flag; a plain bool could not tell an absent member
  // from an explicit false.
  std::optional<bool> active;
  std::optional<RectTransform> rect;
};

// A prefab the file instances, loaded at its first instance.
struct Prefab {
  std::filesystem::path file;
  // Points into a document owned by the scene's prefabDocuments, not by this entry.
  const SceneValue* root = nullptr;
  std::string error;  // why it cannot be used, when root is null
  bool expanded = false;
  bool reported = false;
};

// Where reading stands among nested instances; each instance reads its prefab one level in.
struct Level {
  // Points at a Level on the stack of the enclosing ReadInstance or Run, which outlives this one
  // because the reading is recursive.
  const Level* outer = nullptr;
  std::string_view prefab;  // the prefab this level expands; empty for the file's own objects
  std::uint32_t chain = 0;  // into ExpandedScene::chains
  std::string idPrefix;     // "a/" per level
  std::uint32_t scope = 0;  // into ParsedScene::scopes
  bool quiet = false;
};

// An object's id as read: `named` once it is a text (messages then name the object by it),
// `usable` when it is also new in its scope.
struct ReadId {
  std::string text;
  bool named = false;
  bool usable = false;
};

// Serves one run: Run moves the result out, and firstUse_ keeps the ids it has seen, so a second
// file read with the same object could clash with the first.
class Expander {
 public:
  Expander(const ComponentRegistry& registry, const std::filesystem::path& assets, const std::filesystem::path& file,
           ParsedScene& scene, SceneProblems& problems)
      : registry_(registry), assets_(assets), file_(file.string()), scene_(scene), problems_(problems) {}

  ExpandedScene Run(const std::filesystem::path& file, SceneFileKind kind) {
    // The document is stored in the scene before anything is read from it, since component lists
    // and override values are kept as pointers into it.
    scene_.document = ReadSceneJsonFile(file);
    const SceneValue& roots = TopObjects(scene_.document, kind, ScenePlace(registry_, assets_, file_));
    Level top;
    std::string own;
    if (kind == SceneFileKind::Prefab) {
      // A prefab that instances itself is found as for any other.
      own = file.filename().string();
      // Without the suffix, door.prefab.json counts as "door", the form in which "prefab" members
      // name it; FailOnCycle could not match the two otherwise.
      if (own.ends_with(kPrefabSuffix)) own.resize(own.size() - std::string_view(kPrefabSuffix).size());
      top.prefab = own;
    }
    for (std::size_t i = 0; i < roots.AsArray().size(); ++i)
      ReadObject(roots.AsArray()[i], "objects[" + std::to_string(i) + "]", -1, top);
    return std::move(out_);
  }

  // The root list of a parsed file; a prefab holds exactly one plain object.
  static const SceneValue& TopObjects(const SceneValue& top, SceneFileKind kind, const ScenePlace& place) {
    const bool prefab = kind == SceneFileKind::Prefab;
    if (!top.IsObject()) place.Fail(std::string("expected an object {\"objects\": [...]}, found ") + top.KindName());
    for (const auto& [key, value] : top.AsObject())
      if (key != "objects")
        place.Fail("unknown member " + Quoted(key) + " (a " + (prefab ? "prefab" : "scene") +
                   " file holds only \"objects\")");
    const SceneValue* roots = top.Find("objects");
    if (!roots) place.Fail("missing \"objects\"");
    if (!roots->IsArray()) place.Fail(std::string("\"objects\": expected a list, found ") + roots->KindName());
    // ReadInstance gives its id and name to a single root object, so neither a second root nor a
    // nested instance can stand here. A root that is not an object passes this check and is
    // refused by ReadObject.
    if (prefab) {
      if (roots->AsArray().size() != 1)
        place.Fail("a prefab holds exactly one root object in \"objects\", found " +
                   std::to_string(roots->AsArray().size()));
      const SceneValue& root = roots->AsArray()[0];
      if (root.IsObject() && root.Find("prefab"))
        place.Fail("the root object of a prefab cannot itself be an instance of a prefab");
    }
    return *roots;
  }

 private:
  // Messages name objects by the instances around them; the text is put together only
  // when a problem needs it, as a scene of nested instances has many objects.
  ScenePlace Place(const Level& level, const std::string& local) const {
    return ScenePlace(registry_, assets_, file_, out_.chains[level.chain] + local);
  }

  void ReadObject(const SceneValue& value, const std::string& where, int parent, const Level& level,
                  const InstanceRoot* root = nullptr) {
    const std::string atLocal = "the object at " + where;
    ScenePlace at = Place(level, atLocal);
    // Raised outside any Guard, unlike the problems below, so it ends the whole read even while
    // problems are being collected.
    if (scene_.objects.size() >= kMaxObjects)
      at.Fail("the scene has more than " + std::to_string(kMaxObjects) + " objects (are prefabs nested too deep?)");
    if (!value.IsObject()) {
      problems_.Guard(level.quiet, [&] { at.Fail(std::string("expected an object, found ") + value.KindName()); });
      return;
    }
    if (!root && value.Find("prefab")) {
      ReadInstance(value, where, parent, level, at);
      return;
    }
    ParsedObject object;
    object.parent = parent;
    // An id used twice still names the object in messages but leaves it without an id; its members
    // and children are read all the same.
    const ReadId id = ReadIdOf(value, where, level, at);
    const std::string local = id.named ? "object " + Quoted(id.text) : atLocal;
    ScenePlace place = Place(level, local);
    if (id.usable) {
      object.id = level.idPrefix + id.text;
      // The id serves as the name until a "name" member replaces it.
      object.name = id.text;
      // For instance "a" of a prefab whose root is "panel", the root gets the alias "a/panel" and
      // the id "a"; a child "knob" becomes "a/knob", not "a/panel/knob".
      if (root) {
        object.alias = object.id;
        object.id = root->id;
      }
    }

    // Static because its address is stored in out_.objects and has to outlive this call when an
    // object lists no components.
    static const SceneValue kEmptyList = SceneValue::MakeArray({});
    const SceneValue* components = &kEmptyList;
    const SceneValue* children = &kEmptyList;
    const SceneValue* listed = &kEmptyList;
    std::string listName;
    for (const auto& [key, member] : value.AsObject()) {
      // Each member has its own guard, so that while problems are collected a bad rect does not
      // keep the components and children from being read.
      problems_.Guard(level.quiet, [&] {
        FieldCheck::Scope scope(place, key);
        if (key == "id" || ReadNameOrActive(key, member, place, object.name, object.active)) return;
        if (key == "rect") {
          ReadRect(member, object.rect, place);
        } else if (key == "components" || key == "children") {
          if (!member.IsArray()) place.Fail(std::string("expected a list, found ") + member.KindName());
          (key == "components" ? components : children) = &member;
        } else if (key == "instancesFrom") {
          // The list's objects are read further down at this object's own level, so their ids
          // share its scope and must differ from those already used there.
          listed = &InstanceList(member, place);
          listName = member.AsString();
        } else {
          place.Fail("unknown member (an object holds id, name, active, rect, components, children, instancesFrom)");
        }
      });
    }
    // The name gives way to the instance's in any case, which is the instance's id when it holds
    // no "name"; the flag and the rect give way only when the instance sets them. This has to
    // follow the member loop, or the prefab's own values would overwrite the instance's.
    if (root) {
      object.name = root->name;
      if (root->active) object.active = *root->active;
      if (root->rect) object.rect = *root->rect;
    }
    for (std::size_t i = 0; i < components->AsArray().size(); ++i) {
      // An unusable entry stays as a component without type, keeping the file's positions.
      ParsedComponent component;
      problems_.Guard(level.quiet, [&] { component = ReadComponentType(components->AsArray()[i], i, place); });
      object.components.push_back(std::move(component));
    }
    // An object without components is entered too, with an empty list, which keeps it apart from
    // an id that does not exist.
    if (id.usable) {
      auto& types = out_.typesById[object.id];
      for (const ParsedComponent& component : object.components)
        if (component.type) types.push_back(component.type->name);
      if (!object.alias.empty()) out_.typesById[object.alias] = types;
    }

    // The object is stored before its children are read, so that they can refer to it by index and
    // a parent's index is lower than its children's. Both lists must be appended to together, as
    // they are matched by position.
    const int index = static_cast<int>(scene_.objects.size());
    scene_.objects.push_back(std::move(object));
    out_.objects.push_back({components, level.chain, local, level.scope, level.quiet, {}});
    for (std::size_t i = 0; i < children->AsArray().size(); ++i)
      ReadObject(children->AsArray()[i], where + ".children[" + std::to_string(i) + "]", index, level);
    for (std::size_t i = 0; i < listed->AsArray().size(); ++i)
      ReadObject(listed->AsArray()[i], "list " + Quoted(listName) + "[" + std::to_string(i) + "]", index, level);
  }

  // The objects of a registered instance list, kept with the scene that points into them.
  // They are read as children of the object that names the list, after its own.
  const SceneValue& InstanceList(const SceneValue& name, const ScenePlace& place) {
    if (!name.IsString()) place.Fail(std::string("expected the name of an instance list, found ") + name.KindName());
    const auto* list = registry_.FindInstanceList(name.AsString());
    if (!list) place.Fail("no instance list is named " + Quoted(name.AsString()));
    std::shared_ptr<const SceneValue> objects;
    try {
      objects = (*list)(assets_);
    } catch (const std::exception& error) {
      place.Fail("the instance list " + Quoted(name.AsString()) + " cannot be read: " + error.what());
    }
    if (!objects || !objects->IsArray())
      place.Fail("the instance list " + Quoted(name.AsString()) + " is not a list of objects");
    // The scene shares ownership of the list, which keeps the returned reference, and the pointers
    // later taken from it, valid once the local pointer is gone.
    scene_.instanceLists.push_back(objects);
    return *objects;
  }

  void ReadInstance(const SceneValue& value, const std::string& where, int parent, const Level& level,
                    ScenePlace& at) {
    const ReadId id = ReadIdOf(value, where, level, at);
    // Without a usable id there is no prefix to scope the prefab's ids with, so nothing of the
    // instance is read.
    if (!id.usable) return;
    InstanceRoot root;
    root.id = level.idPrefix + id.text;
    root.name = id.text;
    ScenePlace place = Place(level, "object " + Quoted(id.text));

    std::string prefabName;
    const SceneValue* overrides = nullptr;
    bool named = false;
    for (const auto& [key, member] : value.AsObject()) {
      problems_.Guard(level.quiet, [&] {
        FieldCheck::Scope scope(place, key);
        if (key == "id" || ReadNameOrActive(key, member, place, root.name, root.active)) return;
        if (key == "rect") {
          // Starts from a default rect, not from the prefab's: an instance that gives only
          // "position" also puts the root's size, pivot, anchors and scale back to their defaults.
          // The result is kept only if the whole rect was read without a failure.
          RectTransform rect;
          ReadRect(member, rect, place);
          root.rect = rect;
        } else if (key == "prefab") {
          if (!member.IsString()) place.Fail(std::string("expected a prefab name, found ") + member.KindName());
          if (!IsPlainPrefabName(member.AsString()))
            place.Fail("not a prefab name: " + Quoted(member.AsString()) + " (a file name in prefabs/, without " +
                       kPrefabSuffix + ")");
          prefabName = member.AsString();
          named = true;
        } else if (key == "overrides") {
          if (!member.IsObject())
            place.Fail(std::string("expected an object {\"<id>\": {...}}, found ") + member.KindName());
          overrides = &member;
        } else {
          place.Fail("unknown member (an instance holds id, name, prefab, rect, active, overrides)");
        }
      });
    }
    // By now the other members have been checked, so their problems are listed even when there is
    // no prefab to expand.
    if (!named) return;

    // One entry per prefab name, so later instances reuse the loaded root, or the error found the
    // first time.
    auto [entry, added] = prefabs_.try_emplace(prefabName);
    Prefab& prefab = entry->second;
    if (added) prefab.file = PrefabFileIn(assets_, prefabName);
    const std::string label =
        out_.chains[level.chain] + "instance " + Quoted(id.text) + " of prefab " + prefab.file.string();
    const ScenePlace instance(registry_, assets_, file_, label);
    bool usable = false;
    problems_.Guard(level.quiet, [&] {
      // Has to come first: LoadPrefab has no objection to a prefab that is still being expanded,
      // and the expansion would then go round until the object limit stopped it.
      FailOnCycle(level, prefabName, instance);
      LoadPrefab(prefab);
      if (!prefab.root) {
        // When collecting, the first instance of an unusable prefab says why.
        if (problems_.Collecting() && std::exchange(prefab.reported, true)) return;
        instance.Fail(prefab.error);
      }
      usable = true;
    });
    if (!usable) return;

    // Objects are appended depth first, so this instance's, nested ones included, fill the list
    // from here to its end at the time ReadOverrides searches it.
    const std::size_t first = scene_.objects.size();
    out_.chains.push_back(label + ": ");
    // For instance "b" inside instance "a" this is "a/b/". The same text becomes the prefix of the
    // ids read inside the instance.
    scene_.scopes.push_back(root.id + "/");
    // While problems are collected, the first instance of a prefab that is not quiet lists the
    // prefab's problems, and later ones are read quietly. Inside a level that is already quiet the
    // exchange is not evaluated, so a prefab met there is not marked and can still report at a
    // later instance.
    const Level inner{&level,
                      entry->first,
                      static_cast<std::uint32_t>(out_.chains.size() - 1),
                      scene_.scopes.back(),
                      static_cast<std::uint32_t>(scene_.scopes.size() - 1),
                      level.quiet || (problems_.Collecting() && std::exchange(prefab.expanded, true))};
    // The prefab's root gets the instance's own parent, so the instance adds no object beyond the
    // prefab's. Nested instances record their overrides during this call, ahead of this instance's
    // below, which is what puts the outermost value last.
    ReadObject(*prefab.root, "objects[0]", parent, inner, &root);
    // The override problems belong to this instance, quiet only when it is.
    if (overrides) ReadOverrides(*overrides, first, label, inner, level.quiet);
  }

  // Collects the enclosing prefabs and fails if `prefab` is among them. When x instances a, a
  // instances b and b instances a, `open` holds b, a, x; the search from the outer end stops at a,
  // and the message shows "a -> b -> a" without x.
  static void FailOnCycle(const Level& level, std::string_view prefab, const ScenePlace& place) {
    std::vector<std::string_view> open;  // the prefabs being expanded, innermost first
    for (const Level* l = &level; l; l = l->outer)
      if (!l->prefab.empty()) open.push_back(l->prefab);
    auto loop = std::find(open.rbegin(), open.rend(), prefab);
    if (loop == open.rend()) return;
    std::string cycle;
    for (auto it = loop; it != open.rend(); ++it) cycle += std::string(*it) + " -> ";
    place.Fail("the prefab instances itself (" + cycle + std::string(prefab) + ")");
  }

  // Records the overrides of the instance whose objects start at `first`.
  void ReadOverrides(const SceneValue& overrides, std::size_t first, const std::string& label, const Level& inner,
                     bool quiet) {
    ScenePlace place(registry_, assets_, file_, label);
    FieldCheck::Scope top(place, "overrides");
    for (const auto& [id, types] : overrides.AsObject()) {
      // One guard covers one object id: while problems are collected, a bad field drops the rest
      // of that object's overrides, but those recorded before it stay.
      problems_.Guard(quiet, [&] {
        FieldCheck::Scope scope(place, id);
        // Inside instance "a", the key "knob" looks for "a/knob" and "b/knob" reaches "a/b/knob"
        // in the nested instance "b". The prefab's root is found by its own id through the alias.
        const std::string full = inner.idPrefix + id;
        std::size_t target = scene_.objects.size();
        for (std::size_t i = first; i < scene_.objects.size(); ++i)
          if (scene_.objects[i].id == full || scene_.objects[i].alias == full) {
            target = i;
            break;
          }
        if (target == scene_.objects.size()) place.Fail("the prefab has no object " + Quoted(id));
        if (!types.IsObject())
          place.Fail(std::string("expected an object {\"<Type>\": {...}}, found ") + types.KindName());
        const ParsedObject& object = scene_.objects[target];
        for (const auto& [typeName, fields] : types.AsObject()) {
          FieldCheck::Scope typeScope(place, typeName);
          // Components are matched by type name and the first match wins, so of two with the same
          // type only the first can be overridden. Entries left without a type are passed over.
          std::size_t component = object.components.size();
          for (std::size_t j = 0; j < object.components.size(); ++j)
            if (object.components[j].type && object.components[j].type->name == typeName) {
              component = j;
              break;
            }
          if (component == object.components.size())
            place.Fail("object " + Quoted(id) + " of the prefab has no component " + typeName);
          if (!fields.IsObject())
            place.Fail(std::string("expected an object {\"<field>\": value}, found ") + fields.KindName());
          const ComponentType& type = *object.components[component].type;
          for (const auto& [fieldName, fieldValue] : fields.AsObject()) {
            FieldCheck::Scope fieldScope(place, fieldName);
            const auto* field = type.FindField(fieldName);
            if (!field) place.Fail("unknown field (" + KnownFields(type) + ")");
            // Nothing is applied yet: the value is recorded unchecked, together with its path, so
            // that the checking pass can still name the place in a message.
            out_.objects[target].overrides.push_back(
                {component, field, &fieldValue, inner.scope, label, place.Path(), quiet});
          }
        }
      });
    }
  }

  void LoadPrefab(Prefab& prefab) {
    if (prefab.root || !prefab.error.empty()) return;
    std::error_code exists;
    // This overload reports through the error code instead of throwing, so a path that cannot be
    // queried counts as a missing file.
    if (!std::filesystem::is_regular_file(prefab.file, exists)) {
      prefab.error = "the prefab file does not exist";
      return;
    }
    try {
      // Held by pointer so that the value keeps its address when it is handed to the scene and
      // when the scene's list grows; `root` points into it.
      auto document = std::make_unique<SceneValue>(ReadSceneJsonFile(prefab.file));
      // Checked with the prefab file's name in the message, not the scene's.
      const std::string file = prefab.file.string();
      prefab.root = &TopObjects(*document, SceneFileKind::Prefab, ScenePlace(registry_, assets_, file)).AsArray()[0];
      scene_.prefabDocuments.push_back(std::move(document));
    } catch (const std::exception& error) {
      // The root may already be set if storing the document threw, and it would then point into a
      // document that is gone.
      prefab.root = nullptr;
      prefab.error = std::string("the prefab cannot be used: ") + error.what();
    }
  }

  ReadId ReadIdOf(const SceneValue& value, const std::string& where, const Level& level, ScenePlace& at) {
    ReadId id;
    problems_.Guard(level.quiet, [&] {
      const SceneValue* member = value.Find("id");
      if (!member) at.Fail("missing \"id\"");
      if (!member->IsString()) {
        FieldCheck::Scope scope(at, "id");
        at.Fail(std::string("expected a text, found ") + member->KindName());
      }
      const std::string& text = member->AsString();
      if (text.empty()) at.Fail("the id is empty");
      id.text = text;
      id.named = true;
      // The key is the whole scoped text, so two instances of one prefab do not clash, while a
      // top-level object written as "a/knob" does clash with "knob" inside instance "a". A
      // repeated emplace leaves the first use in place, which the message then names.
      auto [first, added] = firstUse_.emplace(level.idPrefix + text, Use{level.chain, where});
      if (!added)
        Place(level, "object " + Quoted(text))
            .Fail("the id is used twice (first by the object at " + out_.chains[first->second.chain] +
                  first->second.where + ", again at " + out_.chains[level.chain] + where + ")");
      id.usable = true;
    });
    return id;
  }

  // "name" and "active", which an object and an instance both hold; false for another key.
  template <class Active>
  static bool ReadNameOrActive(const std::string& key, const SceneValue& member, const ScenePlace& place,
                               std::string& name, Active& active) {
    if (key == "name") {
      if (!member.IsString()) place.Fail(std::string("expected a text, found ") + member.KindName());
      name = member.AsString();
      return true;
    }
    if (key != "active") return false;
    if (!member.IsBool()) place.Fail(std::string("expected true or false, found ") + member.KindName());
    active = member.AsBool();
    return true;
  }

  // Writes straight into `rect` and touches only the members present, so the values the caller
  // passed in stand for the rest.
  static void ReadRect(const SceneValue& value, RectTransform& rect, FieldCheck& place) {
    if (!value.IsObject()) place.Fail(std::string("expected an object, found ") + value.KindName());
    for (const auto& [key, member] : value.AsObject()) {
      FieldCheck::Scope scope(place, key);
      if (key == "anchors") {
        detail::CheckNumberArray(member, place, 4, false);
        // Minimum first, then maximum: [0, 0, 1, 0.5] gives anchorMin 0, 0 and anchorMax 1, 0.5.
        rect.anchorMin = {detail::NumberAt(member, 0, 0), detail::NumberAt(member, 1, 0)};
        rect.anchorMax = {detail::NumberAt(member, 2, 0), detail::NumberAt(member, 3, 0)};
      } else if (key == "pivot" || key == "position" || key == "size") {
        detail::CheckNumberArray(member, place, 2, false);
        Vec2& target = key == "pivot" ? rect.pivot : key == "position" ? rect.position : rect.size;
        target = {detail::NumberAt(member, 0, 0), detail::NumberAt(member, 1, 0)};
      } else if (key == "scale") {
        detail::CheckNumberArray(member, place, 3, false);
        rect.scale = {detail::NumberAt(member, 0, 1), detail::NumberAt(member, 1, 1), detail::NumberAt(member, 2, 1)};
      } else {
        place.Fail("unknown member (a rect holds anchors, pivot, position, size, scale)");
      }
    }
  }

  // Settles the type alone and does not look at the entry's other members. On a failure nothing is
  // returned, so the caller's component stays without a type.
  ParsedComponent ReadComponentType(const SceneValue& value, std::size_t index, ScenePlace& place) const {
    FieldCheck::Scope scope(place, "components[" + std::to_string(index) + "]");
    if (!value.IsObject())
      place.Fail(std::string("expected a component {\"type\": name, ...}, found ") + value.KindName());
    const SceneValue* type = value.Find("type");
    if (!type) place.Fail("missing \"type\"");
    if (!type->IsString()) {
      FieldCheck::Scope typeScope(place, "type");
      place.Fail(std::string("expected a text, found ") + type->KindName());
    }
    ParsedComponent component;
    component.type = registry_.Find(type->AsString());
    if (!component.type) place.Fail("unknown component type " + Quoted(type->AsString()));
    return component;
  }

  struct Use {
    // The parts of a message, put together only if the id turns up again.
    std::uint32_t chain;
    std::string where;
  };

  const ComponentRegistry& registry_;
  const std::filesystem::path& assets_;
  const std::string file_;
  ParsedScene& scene_;
  SceneProblems& problems_;
  ExpandedScene out_;
  std::map<std::string, Use, std::less<>> firstUse_;  // where each scoped id was first used
  // Nested instances add entries while outer ones are still being expanded. A std::map leaves its
  // elements where they are, so the Prefab references and the views of its keys held in Level stay
  // valid.
  std::map<std::string, Prefab, std::less<>> prefabs_;
};

}  // namespace

// The explicit length makes the NUL count as a third forbidden character; without it the view
// would end there and hold only the two slashes. Dots are refused only as the whole name, so
// "door.v2" passes.
bool IsPlainPrefabName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

std::filesystem::path PrefabFileIn(const std::filesystem::path& assets, std::string_view name) {
  return assets / "prefabs" / (std::string(name) + kPrefabSuffix);
}

ExpandedScene ExpandScene(const ComponentRegistry& registry, const std::filesystem::path& assets,
                          const std::filesystem::path& file, SceneFileKind kind, ParsedScene& scene,
                          SceneProblems& problems) {
  return Expander(registry, assets, file, scene, problems).Run(file, kind);
}

}  // namespace platform::sceneread

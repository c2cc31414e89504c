/*
 * Checks the components of an expanded scene against their declared types and gathers the accepted
 * values as ParsedFields, which point to the values rather than copy them. Fields goes through
 * each object's own values, then its overrides, and last decides which broken items count;
 * Companions tests where components may sit and what they need beside them. Expanded and parsed
 * objects are matched by index, so both lists must keep the same order. Checks run under
 * problems_.Guard, with a place that names the object in messages.
 */
#include "platform/scene/SceneCheck.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/scene/ScenePlace.h"

namespace platform::sceneread {
namespace {

// The place of fields being checked: references in them name objects of the scene under
// `scope`, the id prefix of the instance the fields belong to.
class FieldPlace final : public ScenePlace {
 public:
  // Most arguments are kept by reference, `scope` among them, so the place must not outlive them,
  // and scene.scopes must not grow while a place is in use.
  FieldPlace(const ComponentRegistry& registry, const std::filesystem::path& assets, const std::string& file,
             const ExpandedScene& expanded, ParsedScene& scene, const SceneProblems& problems,
             SceneCheck::BrokenItems& broken, std::string object, std::string component, const std::string& scope,
             bool quiet, std::vector<std::string> path = {})
      : ScenePlace(registry, assets, file, std::move(object), std::move(component), std::move(path)),
        types_(expanded.typesById),
        scene_(scene),
        problems_(problems),
        broken_(broken),
        scope_(scope),
        quiet_(quiet) {}

  // Under scope "door1/" the reference "handle" is looked up as "door1/handle"; under "" it stays
  // "handle".
  bool HasObject(std::string_view id) const override { return types_.contains(scope_ + std::string(id)); }
  bool ObjectHasComponent(std::string_view id, std::string_view typeName) const override {
    auto found = types_.find(scope_ + std::string(id));
    if (found == types_.end()) return false;
    for (const std::string& type : found->second)
      if (type == typeName) return true;
    return false;
  }
  bool ObjectHasMethod(std::string_view id, std::string_view typeName, std::string_view method) const override {
    auto found = types_.find(scope_ + std::string(id));
    if (found == types_.end()) return false;
    for (const std::string& type : found->second) {
      if (!typeName.empty() && type != typeName) continue;
      // Methods are known only through the registry, so a type that is not registered there is
      // passed over and the search goes on.
      const ComponentType* registered = registry_.Find(type);
      if (registered && registered->FindMethod(method)) return true;
    }
    return false;
  }
  bool OnlyValidates() const override { return problems_.Collecting(); }
  void Keep(std::shared_ptr<const void> value) override {
    // While problems are collected the value is let go at once; otherwise the scene holds it until
    // activation.
    if (!problems_.Collecting()) scene_.kept.push_back(std::move(value));
  }
  void BrokenItem(const SceneValue& value, const std::string& message) override {
    // A repeated instance's items were reported with its first instance.
    if (broken_.seen.insert(&value).second && !(problems_.Collecting() && quiet_))
      broken_.found.emplace_back(&value, message);
  }

 private:
  const std::map<std::string, std::vector<std::string>, std::less<>>& types_;
  ParsedScene& scene_;
  const SceneProblems& problems_;
  SceneCheck::BrokenItems& broken_;
  const std::string& scope_;
  bool quiet_;
};

void CheckValue(const FieldList<Authored>::FieldEntry& field, const SceneValue& value, FieldPlace& place) {
  try {
    field.check(value, place);
  } catch (const SceneFormatError&) {
    // The error already carries its place; sending it through place.Fail would name the place
    // twice.
    throw;
  } catch (const std::exception& error) {
    // A field type's own failure (a picture that does not decode) still names the place.
    place.Fail(error.what());
  }
}

// A companion is met by a component of that type, or of a type that provides it.
bool CarriesCompanion(const ParsedObject& object, const std::string& companion) {
  for (const ParsedComponent& component : object.components) {
    if (!component.type) continue;
    const auto& provides = component.type->provides;
    if (component.type->name == companion || std::ranges::find(provides, companion) != provides.end()) return true;
  }
  return false;
}

}  // namespace

void SceneCheck::Fields(ParsedScene& scene) {
  for (std::size_t i = 0; i < scene.objects.size(); ++i) ObjectFields(scene, i);
  // Has to wait for all objects: until the overrides of every instance are applied, it is not
  // known which values are still read.
  SetAsideBrokenItemsRead(scene);
}

void SceneCheck::ObjectFields(ParsedScene& scene, std::size_t index) {
  ParsedObject& object = scene.objects[index];
  const ExpandedObject& info = expanded_.objects[index];
  const std::string label = expanded_.Label(index);
  const std::string& scope = scene.scopes[info.scope];
  for (std::size_t i = 0; i < object.components.size(); ++i) {
    ParsedComponent& component = object.components[i];
    if (!component.type) continue;
    FieldPlace place(registry_, assets_, file_, expanded_, scene, problems_, broken_, label, component.type->name,
                     scope, info.quiet);
    // Entry i here must be the same component as object.components[i], which is why a component
    // without a type is skipped above but keeps its slot.
    for (const auto& [key, value] : info.components->AsArray()[i].AsObject()) {
      // "type" and "enabled" belong to the component itself and are never looked up among its
      // declared fields.
      if (key == "type") continue;
      if (key == "enabled") {
        problems_.Guard(info.quiet, [&] {
          FieldCheck::Scope scoped(place, key);
          if (!value.IsBool()) place.Fail(std::string("expected true or false, found ") + value.KindName());
          // Reached only by a true or false, as Fail throws; a wrong kind leaves the switch
          // unchanged.
          component.enabled = value.AsBool();
        });
        continue;
      }
      problems_.Guard(info.quiet, [&] {
        FieldCheck::Scope scoped(place, key);
        const auto* field = component.type->FindField(key);
        if (!field) place.Fail("unknown field (" + KnownFields(*component.type) + ")");
        CheckValue(*field, value, place);
        // Comes last, so a value that fails its check never gets into `fields` and cannot be read
        // at activation.
        component.fields.push_back({field, &value, info.scope});
      });
    }
  }
  // Overrides last, inner instances before outer ones, so the outermost value wins.
  for (const ExpandedOverride& override : info.overrides) {
    // The override brings its own scope: references in it resolve where it was written, not where
    // the object sits. With scope 0 the prefix is "", even if the object is inside "door1/".
    FieldPlace place(registry_, assets_, file_, expanded_, scene, problems_, broken_, override.label, {},
                     scene.scopes[override.scope], override.quiet, override.path);
    problems_.Guard(override.quiet, [&] {
      CheckValue(*override.field, *override.value, place);
      auto& fields = object.components[override.component].fields;
      const ParsedField replacement{override.field, override.value, override.scope};
      // Replacing the entry keeps a single value for the field: authored 1, inner override 2 and
      // outer override 3 leave one entry, holding 3. A field the prefab did not author is
      // appended.
      auto same = std::find_if(fields.begin(), fields.end(),
                               [&](const ParsedField& f) { return f.field == override.field; });
      if (same != fields.end())
        *same = replacement;
      else
        fields.push_back(replacement);
    });
  }
}

// Only a broken value that a field ends up reading is an item left out: a prefab's own
// record that every instance overrides is never read.
void SceneCheck::SetAsideBrokenItemsRead(ParsedScene& scene) {
  // Holds the addresses of the values that remain after overriding; a replaced value is missing
  // unless another component still points to it.
  std::set<const SceneValue*> read;
  for (const ParsedObject& object : scene.objects)
    for (const ParsedComponent& component : object.components)
      for (const ParsedField& field : component.fields) read.insert(field.value);
  for (const auto& [value, message] : broken_.found) {
    if (!read.contains(value)) continue;
    // When collecting, the item becomes a problem like any other. Otherwise its value is marked to
    // be left unread and its message is stored with the scene.
    if (problems_.Collecting()) {
      problems_.Add(message);
    } else {
      scene.brokenValues.insert(value);
      scene.brokenItems.push_back(message);
    }
  }
}

// Looks only at component types and parents, not at the fields gathered above.
void SceneCheck::Companions(const ParsedScene& scene) const {
  for (std::size_t i = 0; i < scene.objects.size(); ++i) {
    const ParsedObject& object = scene.objects[i];
    const ExpandedObject& info = expanded_.objects[i];
    for (const ParsedComponent& component : object.components) {
      if (!component.type) continue;
      const ScenePlace place(registry_, assets_, file_, expanded_.Label(i), component.type->name);
      // A root has parent -1, so index 0 already means a real parent.
      if (component.type->rootOnly && object.parent >= 0)
        problems_.Guard(info.quiet, [&] { place.Fail("may sit only on a root object of its scene"); });
      // Each companion has its own Guard call, which keeps one missing companion a separate
      // problem from the next.
      for (const std::string& companion : component.type->companions)
        problems_.Guard(info.quiet, [&] {
          if (!CarriesCompanion(object, companion)) place.Fail("needs a " + companion + " component on the same object");
        });
    }
  }
}

}  // namespace platform::sceneread

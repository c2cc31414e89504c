#pragma once
// ComponentRegistry: the component types that scene files may name, each with its
// authored fields and the methods that scene-configured events may call. A type is known
// here only as Authored, the base the layer above gives its components.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/Fields.h"

namespace platform {

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Authored>()> create;
  std::vector<FieldList<Authored>::FieldEntry> fields;
  std::vector<FieldList<Authored>::MethodEntry> methods;
  // Types that an object carrying this one must also carry (checked by the validator).
  std::vector<std::string> companions;
  // Further names this type answers to as a companion: the interfaces or base types it
  // stands for (a changer "IColorChanger", a derived button "Button").
  std::vector<std::string> provides;
  // Only a root object may carry this type (window components, found on root objects only).
  bool rootOnly = false;

  const FieldList<Authored>::FieldEntry* FindField(std::string_view field) const;
  const FieldList<Authored>::MethodEntry* FindMethod(std::string_view method) const;
};

class ComponentRegistry {
 public:
  // The current registry (an engine links its own into its context, which its worker
  // threads see too), or, while none is, the root context's: the registry that the next
  // engine starts from. Registering the same type twice is
  // harmless. Threading contract: the engine's scene worker reads its registry without a
  // lock while a scene load is in flight, so register types on the main thread before
  // loading the scenes that name them; nothing else may change a registry that loads use.
  static ComponentRegistry& Global();

  // Registers T under `name`; T's DescribeFields, when it has one, declares its fields.
  template <class T>
    requires std::is_base_of_v<Authored, T> && std::is_default_constructible_v<T>
  ComponentType& Register(std::string name) {
    ComponentType type;
    type.name = name;
    type.type = typeid(T);
    type.create = [] { return std::static_pointer_cast<Authored>(std::make_shared<T>()); };
    if constexpr (DescribesFields<T>) {
      FieldList<T> fields;
      T::DescribeFields(fields);
      for (const auto& field : fields.Fields())
        type.fields.push_back({field.name, field.kind, field.check,
                               [read = field.read](Authored& c, const SceneValue& v, const FieldResolve& r) {
                                 read(static_cast<T&>(c), v, r);
                               }});
      for (const auto& method : fields.Methods())
        type.methods.push_back({method.name, [call = method.call](Authored& c) { call(static_cast<T&>(c)); }});
    }
    return Add(std::move(type));
  }

  const ComponentType* Find(std::string_view name) const;

  // A named list of prefab instances that a scene object takes as its children
  // ("instancesFrom": "<name>"), in the instance format of scene files, for the scene's
  // assets root. Called on the scene worker while the registry is in use: it must be safe
  // on any thread. What it throws fails that scene's load with its message.
  using InstanceList = std::function<std::shared_ptr<const SceneValue>(const std::filesystem::path& assets)>;
  void RegisterInstanceList(std::string name, InstanceList list);
  const InstanceList* FindInstanceList(std::string_view name) const;

  // The registered type of this component's exact class, or null.
  template <class C>
    requires std::is_base_of_v<Authored, C>
  const ComponentType* TypeOf(const C& component) const {
    return TypeOf(std::type_index(typeid(component)));
  }
  const ComponentType* TypeOf(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  ComponentType& Add(ComponentType type);
  std::map<std::string, ComponentType, std::less<>> byName_;
  std::map<std::type_index, std::string> nameByType_;
  std::map<std::string, InstanceList, std::less<>> instanceLists_;
};

}  // namespace platform

/*
 * Keeps component types by name, and beside them a map from C++ class to name, so that a lookup by
 * class goes through the name to the same entry. Lookups return pointers into the maps, or null
 * when nothing matches. Map nodes stay put, so later registrations leave those pointers valid.
 * Nothing here takes a lock.
 */
#include "platform/scene/ComponentRegistry.h"

#include <utility>

#include "platform/base/EngineContext.h"

namespace platform {

const FieldList<Authored>::FieldEntry* ComponentType::FindField(std::string_view field) const {
  for (const auto& entry : fields)
    if (entry.name == field) return &entry;
  return nullptr;
}

const FieldList<Authored>::MethodEntry* ComponentType::FindMethod(std::string_view method) const {
  for (const auto& entry : methods)
    if (entry.name == method) return &entry;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  // A worker sees its engine's context; the main thread the current one.
  EngineContext& context = EngineContext::OfThisThread();
  if (ComponentRegistry* registry = context.Link<ComponentRegistry>()) return *registry;
  if (ComponentRegistry* registry = EngineContext::Current().Link<ComponentRegistry>()) return *registry;
  return EngineContext::Root().Objects().GetOrAdd<ComponentRegistry>([] { return std::make_shared<ComponentRegistry>(); });
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
  // A second registration keeps the first: scene loads may be holding pointers into it.
  if (auto found = byName_.find(type.name); found != byName_.end()) return found->second;
  // A class keeps its first name here: registered as "A" and then as "B", it is found under both,
  // but TypeOf gives the entry of "A".
  nameByType_.emplace(type.type, type.name);
  // The key is a copy, because the stored type must keep its own name when it is moved in.
  std::string name = type.name;
  return byName_.emplace(std::move(name), std::move(type)).first->second;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : &found->second;
}

void ComponentRegistry::RegisterInstanceList(std::string name, InstanceList list) {
  // Unlike Add, the last registration wins, and it replaces the list that earlier FindInstanceList
  // pointers refer to.
  instanceLists_.insert_or_assign(std::move(name), std::move(list));
}

const ComponentRegistry::InstanceList* ComponentRegistry::FindInstanceList(std::string_view name) const {
  auto found = instanceLists_.find(name);
  return found == instanceLists_.end() ? nullptr : &found->second;
}

const ComponentType* ComponentRegistry::TypeOf(std::type_index type) const {
  auto found = nameByType_.find(type);
  return found == nameByType_.end() ? nullptr : Find(found->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(byName_.size());
  for (const auto& [name, type] : byName_) names.push_back(name);
  return names;
}

}  // namespace platform

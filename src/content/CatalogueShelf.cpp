#include "content/CatalogueShelf.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "content/CatalogueQuery.h"
#include "content/InstalledMods.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/FreedMemory.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace {

struct Shelf {
  std::shared_ptr<const CatalogueDocument> bundled;
  std::shared_ptr<const CatalogueDocument> accepted;
};

std::mutex shelvesLock;
std::map<std::string, Shelf>& Shelves() {
  static std::map<std::string, Shelf> shelves;
  return shelves;
}

// `count` hidden instances of `prefab` whose record field `field` of `type` is null.
std::shared_ptr<const platform::SceneValue> Pool(std::size_t count, const char* prefab, const char* type,
                                                 const char* field, const char* prefix) {
  using platform::SceneValue;
  SceneValue::Array instances;
  for (std::size_t i = 0; i < std::min(count, CatalogueShelf::kEntryPool); ++i) {
    SceneValue::Members record{{field, SceneValue()}};
    SceneValue::Members component{{type, SceneValue::MakeObject(std::move(record))}};
    SceneValue::Members overrides{{"entry", SceneValue::MakeObject(std::move(component))}};
    const std::string id = prefix + std::to_string(i);
    instances.push_back(SceneValue::MakeObject({{"id", SceneValue::String(id)},
                                                {"name", SceneValue::String(id)},
                                                {"prefab", SceneValue::String(prefab)},
                                                {"active", SceneValue::Bool(false)},
                                                {"overrides", SceneValue::MakeObject(std::move(overrides))}}));
  }
  return std::make_shared<const SceneValue>(SceneValue::MakeArray(std::move(instances)));
}

std::string KeyOf(const std::filesystem::path& assets) {
  std::error_code error;
  auto absolute = std::filesystem::weakly_canonical(assets, error);
  return (error ? assets : absolute).lexically_normal().string();
}

// The search indexes are kept by the running engine (the validator reads the scenes with
// none); the lookup of an entry's installed file by the process.
void WarmIndexes(const std::shared_ptr<const CatalogueDocument>& document) {
  if (!platform::Engine::HasCurrent()) return;
  CatalogueIndex::For(document, false);
  CatalogueIndex::For(document, true);
  FindItemByStreamingPath(document, false, "");
  FindItemByStreamingPath(document, true, "");
}

}  // namespace

std::shared_ptr<const CatalogueDocument> CatalogueShelf::Bundled(const std::filesystem::path& assets) {
  const std::string key = KeyOf(assets);
  {
    std::lock_guard lock(shelvesLock);
    if (auto& bundled = Shelves()[key].bundled) return bundled;
  }
  // Read outside the lock; two first readers at once both read, and either copy serves.
  const auto file = BundledFile(assets);
  std::shared_ptr<const CatalogueDocument> document;
  {
    const std::string text = platform::ReadBoundedFile(file, CatalogueDocument::kMaxBytes);
    document = ReadCatalogueDocument(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                     file.string());
  }
  // The text and the parse are gone; what they took would otherwise stay resident.
  platform::ReturnFreedMemory();
  std::lock_guard lock(shelvesLock);
  auto& bundled = Shelves()[key].bundled;
  if (!bundled) bundled = std::move(document);
  return bundled;
}

std::shared_ptr<const CatalogueDocument> CatalogueShelf::Current(const std::filesystem::path& assets) {
  {
    std::lock_guard lock(shelvesLock);
    if (auto& accepted = Shelves()[KeyOf(assets)].accepted) return accepted;
  }
  return Bundled(assets);
}

void CatalogueShelf::Accept(const std::filesystem::path& assets, std::shared_ptr<const CatalogueDocument> document) {
  std::shared_ptr<const CatalogueDocument> replaced;
  {
    std::lock_guard lock(shelvesLock);
    replaced = std::exchange(Shelves()[KeyOf(assets)].accepted, std::move(document));
  }
  // The new document's text and parse are gone, and the one it replaces goes unless a
  // scene still holds it.
  replaced.reset();
  platform::ReturnFreedMemory();
}

void CatalogueShelf::Reset(const std::filesystem::path& assets) {
  std::lock_guard lock(shelvesLock);
  Shelves()[KeyOf(assets)].accepted = nullptr;
}

void CatalogueShelf::RegisterLists(platform::ComponentRegistry& registry) {
  // The lists are read with the scene, on its worker: both catalogues' search indexes and
  // installed-file lookups are made there too, so that neither catalogue's first frame, nor
  // the switch to the other one, folds, sorts or indexes every item.
  registry.RegisterInstanceList("mods", [](const std::filesystem::path& assets) {
    auto document = Current(assets);
    WarmIndexes(document);
    return Pool(document->mods.size(), "ModEntry", "Mod", "_modData", "mod-entry-");
  });
  registry.RegisterInstanceList("skins", [](const std::filesystem::path& assets) {
    auto document = Current(assets);
    WarmIndexes(document);
    return Pool(document->skins.size(), "SkinEntry", "Skin", "_skinData", "skin-entry-");
  });
}

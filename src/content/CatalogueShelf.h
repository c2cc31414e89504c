#pragma once
// CatalogueShelf: the catalogue each assets root shows now. Until a served or cached
// document is accepted for a root, that is its bundled document
// (<assets>/catalogue/catalogue.json, trusted as part of the package, never expiring).
// The catalogue scenes read it each time they load (their grids bind entries to its
// records), so an accepted document reaches the screen at the next scene switch, never
// under the user's finger. Safe on any thread (scene loads read it on a worker).
#include <cstddef>
#include <filesystem>
#include <memory>

#include "content/CatalogueDocument.h"

namespace platform {
class ComponentRegistry;
}

class CatalogueShelf {
 public:
  // The bundled document of `assets`, read once per process. Throws CatalogueError or
  // platform::BoundedInputError naming the file.
  static std::shared_ptr<const CatalogueDocument> Bundled(const std::filesystem::path& assets);
  // What `assets` shows now: the last accepted document, else the bundled one.
  static std::shared_ptr<const CatalogueDocument> Current(const std::filesystem::path& assets);
  // Shows `document` for `assets` from the next catalogue scene load on.
  static void Accept(const std::filesystem::path& assets, std::shared_ptr<const CatalogueDocument> document);
  // Back to the bundled document (tests, and a fresh start of the same process).
  static void Reset(const std::filesystem::path& assets);

  // The most entries a catalogue grid makes: enough for every row a screen shows, with
  // the grid's margin rows, up to a 32:9 screen or a tall portrait one.
  static constexpr std::size_t kEntryPool = 64;

  // Registers the instance lists "mods" and "skins" of the catalogue scenes: the entry
  // pools of their grids, as many hidden ModEntry and SkinEntry instances without a record
  // as the catalogue has items, kEntryPool at most.
  static void RegisterLists(platform::ComponentRegistry& registry);

  static std::filesystem::path BundledFile(const std::filesystem::path& assets) {
    return assets / "catalogue" / "catalogue.json";
  }
};

/*
 * Scrolls the recycling catalogue grids for scripts and answers what they can show. show-item
 * searches the loaded scenes for grids with the binder of the chosen catalogue, scrolls them to
 * the item and runs a frame. ShowGridEntry does the scrolling for one grid named by a path,
 * without a frame of its own, while IsGridItemWithoutEntry tells an item that has no object now
 * from a wrong path. Grids are asked by entry name, which EntryName derives from the item's id.
 */
#include "automation/GridScriptCommands.h"

#include <vector>

#include "automation/ScriptDriver.h"
#include "automation/ScriptObjects.h"
#include "content/CatalogueDocument.h"
#include "mods/ModCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RecyclingGrid.h"
#include "skins/SkinCatalogue.h"

namespace {

using script::Quote;

// Every recycling grid of the loaded scenes whose binder is a `Binder`.
template <class Binder>
void GridsOf(platform::Object& object, std::vector<platform::RecyclingGrid*>& out) {
  // A destroyed object is left out together with everything below it.
  if (object.IsDestroyed()) return;
  if (auto* grid = object.GetComponent<platform::RecyclingGrid>(); grid && object.GetComponent<Binder>())
    out.push_back(grid);
  for (const auto& child : object.Children()) GridsOf<Binder>(*child, out);
}

// Brings the item into view in each grid found and fails at the first that cannot, so two loaded
// scenes with such a grid must both show it.
template <class Binder>
CommandResult ShowItem(platform::Engine& engine, const std::string& kind, const std::string& id) {
  std::vector<platform::RecyclingGrid*> grids;
  for (const auto& handle : engine.Scenes().LoadedScenes())
    if (platform::Scene* scene = handle.Get())
      for (const auto& root : scene->Roots()) GridsOf<Binder>(*root, grids);
  if (grids.empty()) return CommandResult::Failed("no loaded scene shows the " + kind + " catalogue");
  for (platform::RecyclingGrid* grid : grids) {
    const std::size_t position = grid->FindByName(EntryName(id));
    if (position == platform::RecyclingGrid::npos) {
      // The binder's own list tells a known item that the grid leaves out now from an id the
      // catalogue does not have, so that the message names the right cause.
      const auto* binder = grid->GetComponent<Binder>();
      bool known = false;
      for (const CatalogueItem& item : binder->Items()) known |= item.id == id;
      return CommandResult::Failed(Quote(id) + (known ? " is not among the items the " + kind + " grid shows now"
                                                      : " is no item of the " + kind + " catalogue"));
    }
    platform::Object* entry = grid->ShowPosition(position);
    // After the frame the entry must still be the one at this position, as a recycling grid may
    // have given the object to another item.
    engine.RunFrame();
    if (!entry || entry != grid->EntryAt(position))
      return CommandResult::Failed("the " + kind + " grid did not bind " + Quote(id));
  }
  return CommandResult::Passed();
}

// Whether the catalogue behind the grid on `object` has an item of that entry name, shown
// now or left out by a search or a category.
template <class Binder>
bool InCatalogue(const platform::Object& object, const std::string& name) {
  const auto* binder = object.GetComponent<Binder>();
  if (!binder) return false;
  for (const CatalogueItem& item : binder->Items())
    if (EntryName(item.id) == name) return true;
  return false;
}

}  // namespace

// Without a grid at the parent, `why` stays as the caller had it; it is written only when the grid
// lacks the name.
platform::Object* ShowGridEntry(platform::Engine& engine, const std::string& path, std::string& why) {
  const auto cut = path.rfind('/');
  if (cut == std::string::npos) return nullptr;
  std::string parentWhy;
  platform::Object* parent = script::FindObject(engine, path.substr(0, cut), parentWhy);
  auto* grid = parent ? parent->GetComponent<platform::RecyclingGrid>() : nullptr;
  if (!grid) return nullptr;
  const std::string name = path.substr(cut + 1);
  const std::size_t position = grid->FindByName(name);
  if (position == platform::RecyclingGrid::npos) {
    why = Quote(parent->Path()) + " shows no item named " + Quote(name);
    return nullptr;
  }
  return grid->ShowPosition(position);
}

// Tries ever shorter prefixes, and the deepest object found decides. For A/B/C/D with A/B/C
// missing and A/B found, A/B must be a grid that knows C, so a path below a missing entry counts
// too.
bool IsGridItemWithoutEntry(platform::Engine& engine, const std::string& path) {
  const std::vector<std::string> parts = script::SplitPath(path);
  // Also keeps parts.size() - 1 from wrapping round for an empty list.
  if (parts.size() < 3) return false;
  for (std::size_t length = parts.size() - 1; length >= 2; --length) {
    std::string prefix = parts[0];
    for (std::size_t i = 1; i < length; ++i) prefix += "/" + parts[i];
    std::string why;
    platform::Object* deepest = script::FindObject(engine, prefix, why);
    if (!deepest) continue;
    const auto* grid = deepest->GetComponent<platform::RecyclingGrid>();
    return grid && (grid->FindByName(parts[length]) != platform::RecyclingGrid::npos || grid->LeftOut(parts[length]) ||
                    InCatalogue<ModCatalogue>(*deepest, parts[length]) || InCatalogue<SkinCatalogue>(*deepest, parts[length]));
  }
  return false;
}

void AddGridScriptCommands(ScriptDriver& driver) {
  driver.AddCommand("show-item", {"show-item mods|skins ID",
                                  [](const ScriptDriver::Args& args) -> CommandResult {
                                    if (args.size() != 2)
                                      return CommandResult::Failed("takes mods or skins and an item id");
                                    return args[0] == "mods" || args[0] == "skins"
                                               ? CommandResult::Passed()
                                               : CommandResult::Failed("names the mods or skins catalogue, not " +
                                                                       Quote(args[0]));
                                  },
                                  [](ScriptContext& context, const ScriptDriver::Args& args) -> CommandResult {
                                    // The check let through nothing but mods and skins, so the
                                    // other case is skins.
                                    return args[0] == "mods"
                                               ? ShowItem<ModCatalogue>(context.engine, args[0], args[1])
                                               : ShowItem<SkinCatalogue>(context.engine, args[0], args[1]);
                                  }});
}

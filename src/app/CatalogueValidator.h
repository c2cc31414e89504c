#pragma once
// CatalogueValidator: the check behind `modshelf validate`. Beyond the scene format
// (platform::ValidateScenes) it checks what the catalogue promises the windows that read it:
// - every key of a record (ModName, FirstDescription, SecondDescription) and every
//   LocalizationText key is in every table of localization/translations;
// - a mod record has at least as many screenshots as the Screenshots scene's window has
//   slots and at most as many as the GameLaunch scene's window has (3 and 6 when a scene
//   is absent);
// - a ModPath is a plain file name ending in .mcaddon or .mcpack (the install creates no
//   folder) of a sound add-on archive in the streaming assets;
// - a SkinTexturePath names a PNG of 64x64 or 64x32 pixels inside the streaming assets that
//   decodes, and no two skins of the scenes land on one file name in the gallery's album.
// - the bundled catalogue document (catalogue/catalogue.json) reads without a skipped item,
//   and every file it names is in the assets with the size and SHA-256 it gives.
// Records are found by their field names (_modData, _skinData) on any component.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class ComponentRegistry;
}

struct CatalogueReport {
  // One line per problem, each naming the file and the record or object; empty when sound.
  std::vector<std::string> problems;
  // What the check assumed (a scene it took a default from, one it could not read).
  std::vector<std::string> notes;
};

class CatalogueValidator {
 public:
  // `registry` (holding every type the scenes name) must outlive the validator.
  CatalogueValidator(std::filesystem::path assets, const platform::ComponentRegistry& registry);

  // Checks the scenes, prefabs and catalogue below the assets folder. Never throws for a
  // broken file; a scene that fails the format check gets a note that its records wait.
  CatalogueReport Validate() const;

 private:
  std::filesystem::path assets_;
  const platform::ComponentRegistry& registry_;
};

// `modshelf validate`: registers the app's components, validates, prints each problem on
// `errors` and the notes and verdict on `out`; answers 1 if there is any problem, else 0.
int RunCatalogueValidate(const std::filesystem::path& assets, std::ostream& out, std::ostream& errors);

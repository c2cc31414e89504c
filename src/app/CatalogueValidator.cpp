/*
 * Checks the scenes, prefabs and bundled catalogue document under an assets folder and gathers
 * problems and notes into one report. Validate runs the general scene check first, reads the
 * document if there is one, and hands both to Check. Check reads the scenes again, takes the
 * screenshot limits from two of them, then looks into each mod and skin record it finds. Text keys
 * and album names are only collected on the way and are judged at the end, since they must be
 * compared across files. Problems make the run fail; notes do not.
 */
#include "app/CatalogueValidator.h"

#include <span>

#include "content/CatalogueFiles.h"
#include "content/CatalogueShelf.h"
#include "platform/base/BoundedFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>

#include "app/AddonArchiveCheck.h"
#include "app/RegisterComponents.h"
#include "platform/base/Errors.h"
#include "platform/base/OpenBeneath.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/Localization.h"
#include "mods/ModData.h"
#include "platform/scene/ParsedScene.h"
#include "platform/scene/RecordReader.h"
#include "platform/scene/SceneJson.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/SceneValidator.h"
#include "platform/ui/PictureDecoder.h"
#include "skins/SkinData.h"
#include "skins/SkinLoadWindow.h"
#include "ui/LocalizationText.h"

namespace fs = std::filesystem;
using platform::SceneValue;

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The files of `folder` whose names end in `suffix`, sorted; none when it does not exist.
std::vector<fs::path> FilesOf(const fs::path& folder, std::string_view suffix) {
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return files;
  // The error code makes a folder that stops being readable end the listing instead of throwing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string().ends_with(suffix)) files.push_back(it->path());
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// A path's problem as text, or none: it must be relative, stay below its root and, with
// `plainName`, be a bare file name.
std::optional<std::string> ShapeProblem(const std::string& path, bool plainName) {
  // System calls end a path at its first NUL, so the file opened would not be the one named.
  if (path.find('\0') != std::string::npos) return "holds a NUL character";
  if (path.starts_with('/') || path.starts_with('\\'))
    return "is absolute; it must be relative to the streaming assets";
  // A backslash separates folders on some systems the catalogue may be authored on.
  std::string slashed = path;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  std::stringstream parts(slashed);
  // Compares whole parts, so "a\..\b" is refused once its backslashes are turned, while "a..b"
  // passes.
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") return "climbs out of the streaming assets";
  if (plainName && path.find_first_of("/\\") != std::string::npos)
    return "is not a plain file name (the install creates no folder)";
  return std::nullopt;
}

// The size a PNG file's header gives, or none when the file does not start as a PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(const fs::path& file) {
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  // The 24 bytes reach just past the two sizes: 8 of signature, 4 of chunk length, 4 of chunk
  // type, then width at 16 and height at 20. A file that is shorter or does not open reads fewer
  // bytes and gives none.
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (in.gcount() != static_cast<std::streamsize>(head.size())) return std::nullopt;
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
  auto word = [&](std::size_t at) {
    // PNG numbers put the highest byte first: 00 00 00 40 is 64. Each byte is widened before its
    // shift, as a plain int could overflow on a top byte of 0x80 or more.
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
           std::uint32_t{head[at + 3]};
  };
  return std::pair{word(16), word(20)};
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 may be in a plain char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One scene or prefab file. The scene stays null when the file did not read, so its users must
// test it.
struct ParsedFile {
  fs::path file;
  bool prefab = false;
  std::unique_ptr<platform::ParsedScene> scene;
};

// A screenshot limit together with its origin, so that a message can say which window, or which
// fallback, set it.
struct Slots {
  std::size_t count;
  std::string source;  // how messages name where the number comes from
};

// Does one validation run. It keeps references to the assets path, the registry and the report,
// which must outlive it, and adds its findings straight to the report. The methods share the
// limits, the collected uses and the two caches, so Run's order of calls is part of the design.
class Check {
 public:
  Check(const fs::path& assets, const platform::ComponentRegistry& registry, CatalogueReport& report,
        std::shared_ptr<const CatalogueDocument> document)
      : assets_(assets), streaming_(assets / "streaming"), registry_(registry), report_(report),
        document_(std::move(document)) {}

  void Run() {
    platform::SceneReader reader(registry_, assets_);
    std::vector<ParsedFile> files;
    // Prefabs go in before scenes and are walked in that order, so a key used in both is reported
    // at the prefab.
    for (const auto& file : FilesOf(assets_ / "prefabs", ".prefab.json")) files.push_back({file, true, nullptr});
    for (const auto& file : FilesOf(assets_ / "scenes", ".scene.json")) files.push_back({file, false, nullptr});
    for (ParsedFile& parsed : files) {
      try {
        parsed.scene = reader.Read(parsed.file, parsed.file.filename().string());
      } catch (const std::exception&) {
        // A note and not a problem: the general scene check reports the reason, and a second
        // problem here would count the same fault twice.
        report_.notes.push_back(parsed.file.string() +
                                ": its mod and skin records are not checked, as the file itself has problems "
                                "(listed below); fix those first");
      }
    }
    // Both limits must be known before Walk and Items, whose mod records are measured against
    // them. The screenshots window gives the least number and the game-launch window the greatest.
    minimum_ = SlotsOf(files, "Screenshots", "ScreenshotsWindow", 3, "the screenshots window");
    maximum_ = SlotsOf(files, "GameLaunch", "LaunchGameWindow", 6, "the game-launch window");

    for (const ParsedFile& parsed : files)
      if (parsed.scene) Walk(parsed);
    // The document is null when the bundled file is absent or could not be read.
    if (document_) Items(*document_);
    // These two come last because they need the uses gathered from all scenes and from the
    // document.
    CheckKeys();
    CheckAlbum();
  }

 private:
  struct Use {
    std::string where;
    std::string value;
  };

  // Answers the length of the "_screenshots" list in the first component of the given type in the
  // named scene. Without such a scene, a readable file or the component, it answers the fallback
  // and adds a note that says why.
  Slots SlotsOf(const std::vector<ParsedFile>& files, const std::string& sceneName, const std::string& type,
                std::size_t fallback, const std::string& window) {
    const fs::path file = assets_ / "scenes" / (sceneName + ".scene.json");
    // Comparing paths works because both sides are built from the same assets folder; FilesOf
    // lists the files with that folder in front.
    auto parsed = std::find_if(files.begin(), files.end(), [&](const ParsedFile& f) { return f.file == file; });
    std::string why;
    if (parsed == files.end()) {
      why = "there is no " + sceneName + " scene";
    } else if (!parsed->scene) {
      why = file.string() + " does not read";
    } else {
      for (const auto& object : parsed->scene->objects)
        for (const auto& component : object.components) {
          if (!component.type || component.type->name != type) continue;
          // Stays 0 when the component is there but has no such list; the fallback is for a
          // missing component, not for a missing list.
          std::size_t count = 0;
          for (const auto& field : component.fields)
            if (field.field->name == "_screenshots" && field.value->IsArray()) count = field.value->AsArray().size();
          return {count, "the " + std::to_string(count) + " slots of " + window + " in " + file.string()};
        }
      why = file.string() + " has no " + type;
    }
    report_.notes.push_back(why + ": taking " + std::to_string(fallback) + " slots for " + window);
    return {fallback, "the " + std::to_string(fallback) + " slots taken for " + window + " (" + why + ")"};
  }

  // Sends the fields of one parsed file to the right check by name: mod and skin records to
  // CheckMod and CheckSkin, label keys to the list that CheckKeys reads later.
  void Walk(const ParsedFile& parsed) {
    for (const auto& object : parsed.scene->objects)
      for (const auto& component : object.components) {
        // The lines below read the type's name, so a component without a type must be left out.
        if (!component.type) continue;
        for (const auto& field : component.fields) {
          const std::string where = parsed.file.string() + ": object " + Quoted(object.id) + ", component " +
                                    component.type->name + ", field " + Quoted(field.field->name);
          const SceneValue& value = *field.value;
          // A broken record is listed by the scene check already, with its reason.
          if (parsed.scene->brokenValues.contains(&value)) continue;
          // A prefab may leave its record empty for its instances to fill in.
          if (parsed.prefab && value.IsObject() && value.AsObject().empty()) continue;
          if (field.field->name == "_modData" && value.IsObject()) {
            CheckMod(where, value);
          } else if (field.field->name == "_skinData" && value.IsObject()) {
            // A skin in a prefab has its texture checked like any other but is not entered for the
            // album comparison, so it cannot clash there with a record from a scene.
            CheckSkin(where, value, !parsed.prefab);
          } else if (component.type->name == "LocalizationText" && field.field->name == "_key" && value.IsString()) {
            keys_.push_back({where, value.AsString()});
          }
        }
      }
  }

  // The document's records, one at a time, as the grids bind them (their pictures let go
  // again), and what the app does with them.
  void Items(const CatalogueDocument& document) {
    const std::string file = CatalogueShelf::BundledFile(assets_).string();
    // Reads one record as the given type, drops the result and keeps the failure text, then
    // answers the place name for the checks that follow. Record cannot be deduced from the
    // arguments, which is why the calls below spell out operator().
    auto check = [&]<class Record>(const CatalogueItem& item, const char* kind) {
      const std::string name = file + ": " + kind + " " + Quoted(item.id);
      try {
        platform::ReadRecord<Record>(*item.record, assets_, name);
      } catch (const platform::SceneFormatError& error) {
        report_.problems.push_back(error.what());
      }
      return name + ", field \"record\"";
    };
    // The argument is worked out first, so a failed read is listed ahead of CheckMod's problems.
    // CheckMod still runs after such a failure, as it looks at the raw record.
    for (const CatalogueItem& item : document.mods) CheckMod(check.template operator()<ModData>(item, "mods"), *item.record);
    for (const CatalogueItem& item : document.skins)
      CheckSkin(check.template operator()<SkinData>(item, "skins"), *item.record, true);
  }

  // `where` ends in the record field's name; a member's name goes inside its quotes.
  static std::string At(const std::string& where, const std::string& member) {
    // Cuts the closing quote and adds it again after the member: field "_modData" with ModName
    // becomes field "_modData.ModName".
    return where.substr(0, where.size() - 1) + "." + member + "\"";
  }
  void Add(const std::string& where, const std::string& problem) { report_.problems.push_back(where + ": " + problem); }

  // Checks a mod record in three steps: its text keys, its number of screenshots and its add-on
  // file. Faults in the first two do not stop the later ones.
  void CheckMod(const std::string& where, const SceneValue& record) {
    for (const char* name : {"ModName", "FirstDescription", "SecondDescription"}) {
      const SceneValue* key = record.Find(name);
      if (!key || !key->IsString() || key->AsString().empty())
        Add(At(where, name), "no key of the string table \"" + std::string(LocalizationText::kTable) + "\"");
      else
        keys_.push_back({At(where, name), key->AsString()});
    }

    const SceneValue* shots = record.Find("Screenshots");
    // A missing list, or a value that is no list, counts as 0 screenshots and is judged by the
    // same limits.
    const std::size_t count = shots && shots->IsArray() ? shots->AsArray().size() : 0;
    const std::string counted = std::to_string(count) + (count == 1 ? " screenshot" : " screenshots");
    // Both limits are allowed values: with the fallbacks 3 and 6, a mod with 2 or 7 screenshots is
    // reported and one with 3 to 6 passes.
    if (count < minimum_.count)
      Add(At(where, "Screenshots"), counted + ", fewer than " + minimum_.source);
    else if (count > maximum_.count)
      Add(At(where, "Screenshots"), counted + ", more than " + maximum_.source);

    const std::string at = At(where, "ModPath");
    const SceneValue* path = record.Find("ModPath");
    if (!path || !path->IsString() || path->AsString().empty()) return Add(at, "no mod file named");
    const std::string& name = path->AsString();
    // Lets the path's shape and its ending both be reported before giving up: "../a.zip" gets two
    // problems. The file is looked for only when the name has neither.
    bool sound = true;
    if (auto problem = ShapeProblem(name, true)) {
      Add(at, Quoted(name) + " " + *problem);
      sound = false;
    }
    if (!name.ends_with(".mcaddon") && !name.ends_with(".mcpack")) {
      Add(at, Quoted(name) + " does not end in .mcaddon or .mcpack, the add-on files the game opens");
      sound = false;
    }
    if (!sound) return;
    const fs::path file = streaming_ / name;
    if (!Present(at, name, file)) return;
    // An archive named by several records is read once, yet its problems are added at each record
    // that names it.
    auto cached = archives_.find(file.string());
    if (cached == archives_.end()) cached = archives_.emplace(file.string(), AddonArchiveProblems(file)).first;
    for (const std::string& problem : cached->second) Add(at, file.string() + ": " + problem);
  }

  // Checks a skin's texture and, with inAlbum, notes its name for CheckAlbum. Subfolders are
  // allowed here, unlike for mods.
  void CheckSkin(const std::string& where, const SceneValue& record, bool inAlbum) {
    const std::string at = At(where, "SkinTexturePath");
    const SceneValue* path = record.Find("SkinTexturePath");
    if (!path || !path->IsString() || path->AsString().empty()) return Add(at, "no skin texture named");
    const std::string& name = path->AsString();
    // Leaves before the album step too, so a name of the wrong shape is not compared with others.
    if (auto problem = ShapeProblem(name, false)) return Add(at, Quoted(name) + " " + *problem);
    const fs::path file = streaming_ / name;
    if (Present(at, name, file)) {
      auto cached = textures_.find(file.string());
      if (cached == textures_.end()) cached = textures_.emplace(file.string(), TextureProblems(file)).first;
      for (const std::string& problem : cached->second) Add(at, file.string() + " " + problem);
    }
    // The gallery keeps only the last part of the name.
    if (inAlbum) album_.push_back({at, name});
  }

  // Whether `name` is a regular file beneath the streaming assets, opened as the app opens
  // it (links that lead out refused, a FIFO or device never waited on); adds the problem if not.
  bool Present(const std::string& at, const std::string& name, const fs::path& file) {
    try {
      // The opened file is not used; that it opens without an exception is the whole test.
      platform::OpenRegularBeneath(streaming_, name);
      return true;
    } catch (const std::system_error& error) {
      if (error.code() == std::errc::no_such_file_or_directory)
        Add(at, Quoted(name) + " names no file in the streaming assets (" + file.string() + ")");
      else if (error.code() == std::errc::cross_device_link || error.code() == std::errc::too_many_symbolic_link_levels)
        Add(at, Quoted(name) + " leads out of the streaming assets (" + file.string() + " is a link)");
      else
        Add(at, Quoted(name) + " cannot be read from the streaming assets: " + error.what());
      return false;
    }
  }

  // Reads the size from the header first, so a picture of the wrong size is reported without
  // decoding it. The decode then finds damage that the header does not show.
  static std::vector<std::string> TextureProblems(const fs::path& file) {
    auto size = PngSize(file);
    if (!size) return {"is not a PNG file"};
    const auto [width, height] = *size;
    if (width != 64 || (height != 64 && height != 32))
      return {"is " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels; a skin texture is 64x64 or 64x32"};
    try {
      // Decoded and let go: thousands of skins never fill a cache here.
      platform::render::DecodePictureFile(file);
    } catch (const std::exception& error) {
      // The decoder's message names the file again; its reason is what matters here.
      std::string reason = error.what();
      // Keeps what follows the last ": ", so "a.png: bad data: too short" becomes "too short". A
      // message without one is kept whole.
      if (auto at = reason.rfind(": "); at != std::string::npos) reason.erase(0, at + 2);
      return {"does not decode: " + reason};
    }
    return {};
  }

  // Looks up the collected keys in each language's table and adds one problem per key, naming the
  // languages that lack it.
  void CheckKeys() {
    if (keys_.empty()) return;
    const fs::path folder = assets_ / "localization" / LocalizationText::kTable;
    std::map<std::string, std::set<std::string, std::less<>>> tables;  // language -> keys with a text
    for (const fs::path& file : FilesOf(folder, ".json")) {
      std::string language = file.filename().string();
      // Drops the five characters of ".json": "pt-BR.json" gives "pt-BR".
      language.resize(language.size() - 5);
      // A table that does not read is left out of the map, so its one problem is not followed by a
      // missing text for each key.
      if (auto keys = ReadTable(file)) tables.emplace(language, std::move(*keys));
    }
    // Asks for the files again instead of testing the map, which is also empty when there are
    // tables but none could be read.
    if (FilesOf(folder, ".json").empty())
      return Add(folder.string(), "no string tables, yet the scenes name " + std::to_string(keys_.size()) + " keys");
    if (!fs::exists(folder / "en.json"))
      Add((folder / "en.json").string(), "missing: English is the fallback language");
    // A key is reported once, at its first use: a prefab's label repeats in every instance.
    std::map<std::string, std::pair<const Use*, std::size_t>> uses;
    // The map sorts by key; this list keeps the order of first use, which is the order of the
    // report.
    std::vector<std::string> order;
    for (const Use& use : keys_) {
      // The first use is stored with a count of 0 and later ones leave it in place; the line below
      // counts them all. The pointers stay valid because keys_ no longer grows at this stage.
      auto [found, added] = uses.try_emplace(use.value, &use, 0);
      if (added) order.push_back(use.value);
      ++found->second.second;
    }
    for (const std::string& key : order) {
      std::string missing;
      for (const auto& [language, keys] : tables)
        if (!keys.contains(key)) missing += (missing.empty() ? "" : ", ") + language;
      if (missing.empty()) continue;
      const auto [first, count] = uses[key];
      // The count includes the use named here, so a key used three times ends in "; 2 more uses".
      Add(first->where, "the key " + Quoted(key) + " has no text in " + missing + " (" + folder.string() + ")" +
                            (count > 1 ? "; " + std::to_string(count - 1) + " more uses" : ""));
    }
  }

  // The keys of one table that have a text; none (with the problem added) when it is
  // unusable. Read by the app's own reader, so its limits are the app's.
  std::optional<std::set<std::string, std::less<>>> ReadTable(const fs::path& file) {
    try {
      std::set<std::string, std::less<>> keys;
      for (const auto& [key, text] : platform::Localization::ReadTableFile(file))
        if (!text.empty()) keys.insert(key);
      return keys;
    } catch (const platform::LocalizationError& error) {
      // The reader's message names the file already.
      Add(file.string(), Unnamed(error.what(), file));
      return std::nullopt;
    }
  }

  // Add puts the file in front of a problem, so the same name is cut from the message here:
  // "string table F: reason" and "F: reason" both become "reason".
  static std::string Unnamed(std::string text, const fs::path& file) {
    for (const std::string& prefix : {"string table " + file.string() + ": ", file.string() + ": "})
      if (text.starts_with(prefix)) return text.substr(prefix.size());
    return text;
  }

  // Finds skins that would end up as one file in the album. The first skin with a name stays in
  // the map, so each later one is reported against it.
  void CheckAlbum() {
    std::map<std::string, const Use*> first;  // by the name in the album, folded for case
    for (const Use& use : album_) {
      // With no slash, find_last_of answers npos and adding 1 wraps to 0, which keeps the whole
      // name. "skins/Fox.png" gives "Fox.png".
      const std::string leaf = use.value.substr(use.value.find_last_of('/') + 1);
      // The folded name is the key, so "Fox.png" and "fox.png" clash, as they do on file systems
      // that ignore case.
      auto [found, added] = first.emplace(Lower(leaf), &use);
      if (!added)
        Add(use.where, Quoted(use.value) + " is saved to the album \"" + std::string(SkinLoadWindow::kAlbum) +
                           "\" as " + Quoted(leaf) + ", the same file as the skin at " + found->second->where);
    }
  }

  const fs::path& assets_;
  const fs::path streaming_;
  const platform::ComponentRegistry& registry_;
  CatalogueReport& report_;
  std::shared_ptr<const CatalogueDocument> document_;
  // Run replaces both limits before a record is checked; these values only fill the fields until
  // then.
  Slots minimum_{3, ""};
  Slots maximum_{6, ""};
  // Walk and CheckMod add to this list; CheckKeys reads it.
  std::vector<Use> keys_;
  std::vector<Use> album_;
  // The two caches map a file's full path to its problems; an empty list means it was checked and
  // had none.
  std::map<std::string, std::vector<std::string>> archives_;
  std::map<std::string, std::vector<std::string>> textures_;
};

}  // namespace

// The registry is kept by reference and must outlive the validator, while the path is its own.
CatalogueValidator::CatalogueValidator(std::filesystem::path assets, const platform::ComponentRegistry& registry)
    : assets_(std::move(assets)), registry_(registry) {}

CatalogueReport CatalogueValidator::Validate() const {
  CatalogueReport report;
  report.problems = platform::ValidateScenes(assets_, registry_);
  // The bundled catalogue document: every item usable, every file as the document gives it.
  const auto file = CatalogueShelf::BundledFile(assets_);
  std::error_code missing;
  std::shared_ptr<const CatalogueDocument> document;
  std::vector<std::string> skipped;
  // A bundled document that does not exist is no problem: it stays null and the scenes are checked
  // alone.
  if (std::filesystem::exists(file, missing)) {
    try {
      const std::string text = platform::ReadBoundedFile(file, CatalogueDocument::kMaxBytes);
      document = ReadCatalogueDocument(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                       file.string());
      // Made only for its list of skipped lines; Check gets the document as it was read, before
      // this step.
      const auto shown = WithLocalFiles(document, assets_, file.string());
      for (const std::string& line : shown->skipped) skipped.push_back(file.string() + ": " + line);
    } catch (const std::exception& error) {
      // If only WithLocalFiles threw, the document is already set and its records are still
      // checked below.
      skipped.push_back(error.what());
    }
  }
  Check(assets_, registry_, report, document).Run();
  // The document's own problems go last, after those of the scenes and the records.
  report.problems.insert(report.problems.end(), skipped.begin(), skipped.end());
  return report;
}

int RunCatalogueValidate(const std::filesystem::path& assets, std::ostream& out, std::ostream& errors) {
  // Must come before the global registry is used below, as the scenes are read by the component
  // types it knows.
  RegisterComponents();
  CatalogueReport report;
  try {
    report = CatalogueValidator(assets, platform::ComponentRegistry::Global()).Validate();
  } catch (const std::exception& error) {
    errors << "modshelf validate: " << error.what() << "\n";
    return 1;
  }
  // Notes go to the normal output and problems to the error output, so the two can be told apart;
  // the exit status depends on the problems alone.
  for (const auto& note : report.notes) out << "modshelf validate: note: " << note << "\n";
  for (const auto& problem : report.problems) errors << problem << "\n";
  out << std::flush;
  if (!report.problems.empty()) {
    errors << "modshelf validate: " << report.problems.size() << " problem" << (report.problems.size() == 1 ? "" : "s")
           << " under " << assets.string() << "\n";
    return 1;
  }
  out << "modshelf validate: every scene and the catalogue under " << assets.string() << " is valid\n";
  return 0;
}

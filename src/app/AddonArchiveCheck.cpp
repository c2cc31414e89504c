/*
 * Judges an add-on archive and collects its problems as texts. Entry names come first, then the
 * checksums, then the packs: their folder prefixes are gathered into a set, and each prefix leads
 * to a manifest that is read, parsed and handed to ManifestCheck. ManifestCheck appends to the
 * same list as the other steps, so the texts keep the order in which they were found. An exception
 * that reaches the outer handlers ends the check but keeps what was already collected.
 */
#include "app/AddonArchiveCheck.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>

#include "platform/base/Errors.h"
#include "platform/scene/SceneJson.h"

namespace {

// A manifest is a small file; anything larger is not one.
constexpr std::size_t kMaxManifestBytes = 1 << 20;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Accepts the 8-4-4-4-12 form: 36 characters with dashes at 8, 13, 18 and 23, and hex digits of
// either case elsewhere.
bool IsUuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Checks one manifest's members, adding a text per problem.
class ManifestCheck {
 public:
  // The list is held by reference, so it must outlive this object.
  ManifestCheck(std::string where, std::vector<std::string>& problems)
      : where_(std::move(where)), problems_(problems) {}

  void Run(const platform::SceneValue& manifest) {
    if (!manifest.IsObject()) return Add("", std::string("must be an object, found ") + manifest.KindName());
    // Member has already reported an absent field when it answers null, so the null tests in this
    // class avoid both a second text and a null read.
    const platform::SceneValue* format = Member(manifest, "format_version");
    if (format && !format->IsInteger()) Add("format_version", "must be a whole number");
    if (const platform::SceneValue* header = Object(manifest, "header")) {
      Text(*header, "header.name", "name", true);
      Text(*header, "header.description", "description", false);
      Uuid(*header, "header.uuid");
      Version(*header, "header.version", "version");
      Version(*header, "header.min_engine_version", "min_engine_version");
    }
    const platform::SceneValue* modules = Member(manifest, "modules");
    if (!modules) return;
    if (!modules->IsArray() || modules->AsArray().empty())
      return Add("modules", "must be a list of at least one module");
    // Messages number modules from 0: a second module without a type is reported as
    // modules[1].type. A module that is no object gets one text, and the loop goes on to the next.
    for (std::size_t i = 0; i < modules->AsArray().size(); ++i) {
      const platform::SceneValue& module = modules->AsArray()[i];
      const std::string at = "modules[" + std::to_string(i) + "]";
      if (!module.IsObject()) {
        Add(at, "must be an object");
        continue;
      }
      Text(module, at + ".type", "type", true);
      Uuid(module, at + ".uuid");
      Version(module, at + ".version", "version");
    }
  }

 private:
  // With a field the text reads like: manifest.json: "header.name" is missing. An empty field
  // leaves the quoted part out, for a problem of the manifest as a whole.
  void Add(const std::string& field, const std::string& problem) {
    problems_.push_back(where_ + (field.empty() ? ": " : ": " + Quoted(field) + " ") + problem);
  }
  // Looks up name in owner and reports its absence under label, or under name when no label is
  // given. So the header's uuid is looked up as "uuid" but reported as "header.uuid".
  const platform::SceneValue* Member(const platform::SceneValue& owner, const std::string& name,
                                     const std::string& label = {}) {
    const platform::SceneValue* value = owner.Find(name);
    if (!value) Add(label.empty() ? name : label, "is missing");
    return value;
  }
  const platform::SceneValue* Object(const platform::SceneValue& owner, const std::string& name) {
    const platform::SceneValue* value = Member(owner, name);
    if (value && !value->IsObject()) {
      Add(name, "must be an object");
      return nullptr;
    }
    return value;
  }
  void Text(const platform::SceneValue& owner, const std::string& label, const std::string& name, bool nonEmpty) {
    const platform::SceneValue* value = Member(owner, name, label);
    if (value && (!value->IsString() || (nonEmpty && value->AsString().empty())))
      Add(label, nonEmpty ? "must be a text that is not empty" : "must be a text");
  }
  void Uuid(const platform::SceneValue& owner, const std::string& label) {
    const platform::SceneValue* value = Member(owner, "uuid", label);
    if (value && (!value->IsString() || !IsUuid(value->AsString()))) Add(label, "must be a UUID text");
  }
  void Version(const platform::SceneValue& owner, const std::string& label, const std::string& name) {
    const platform::SceneValue* value = Member(owner, name, label);
    if (!value) return;
    bool good = value->IsArray() && value->AsArray().size() == 3;
    // The order of the tests matters: AsInteger is reached only for an integer. [1, 20, 0] passes,
    // [1, 20] fails on its size and [1, -1, 0] on its sign.
    if (good)
      for (const auto& part : value->AsArray()) good = good && part.IsInteger() && part.AsInteger() >= 0;
    if (!good) Add(label, "must be [major, minor, patch] of whole numbers");
  }

  std::string where_;
  std::vector<std::string>& problems_;
};

// Why the game must not unpack an entry of this name, or empty: it would land outside the
// pack's folder (absolute, a drive, a ".." part) or means a folder on some systems only.
std::string EntryNameProblem(const std::string& name) {
  if (name.empty()) return "has no name";
  if (name.find('\\') != std::string::npos) return "holds a backslash (a folder separator on some systems)";
  if (name.front() == '/') return "is absolute";
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
    return "starts with a drive letter";
  std::size_t start = 0;
  // Walks the parts between slashes. In "a/../b" the second part runs from 2 to 4 and is refused,
  // while "..a" is an ordinary name. After the last part start is size + 1, which ends the loop.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return "climbs out of its folder (a \"..\" part)";
    start = end + 1;
  }
  return {};
}

}  // namespace

std::vector<std::string> AddonArchiveProblems(const std::filesystem::path& file, platform::ZipLimits limits) {
  std::vector<std::string> problems;
  try {
    platform::ZipArchive archive(file, limits);
    const auto& entries = archive.Entries();
    // Names first: an archive that would unpack outside its folder is not looked into further.
    for (const auto& entry : entries)
      if (std::string why = EntryNameProblem(entry.name); !why.empty())
        problems.push_back("the entry " + Quoted(entry.name) + " " + why);
    if (!problems.empty()) return problems;
    for (std::size_t i = 0; i < entries.size(); ++i) archive.Verify(i);

    // The packs: the top itself for an .mcpack, each top-level folder for an .mcaddon.
    std::set<std::string> packs;
    if (file.extension() == ".mcpack") {
      // The empty prefix stands for the archive's top, so the manifest lookup below works alike
      // for both kinds of archive.
      packs.insert("");
    } else {
      // The prefix keeps its slash: "Fox/manifest.json" and "Fox/a.png" both give "Fox/", which
      // the set holds once. Entries without a slash belong to no pack and are passed over.
      for (const auto& entry : entries)
        if (auto slash = entry.name.find('/'); slash != std::string::npos)
          packs.insert(entry.name.substr(0, slash + 1));
      if (packs.empty()) problems.push_back("holds no pack (an add-on holds one folder per pack)");
    }
    for (const std::string& pack : packs) {
      const std::string manifestName = pack + "manifest.json";
      const std::string where =
          pack.empty() ? "manifest.json" : "pack " + Quoted(pack.substr(0, pack.size() - 1)) + ": manifest.json";
      const long index = archive.Find(manifestName);
      if (index < 0) {
        problems.push_back(where + " is missing");
        continue;
      }
      platform::SceneValue manifest;
      try {
        // A manifest that does not parse costs only its own pack, as the inner handler moves on to
        // the next one. A ZipError is not caught there; it would go to the outer handler and end
        // the loop.
        manifest = platform::ParseSceneJson(archive.Read(static_cast<std::size_t>(index), kMaxManifestBytes));
      } catch (const platform::SceneFormatError& error) {
        problems.push_back(where + ": " + error.what());
        continue;
      }
      ManifestCheck(where, problems).Run(manifest);
    }
  } catch (const platform::ZipError& error) {
    // The archive's own name leads the message already; the caller names it too.
    std::string text = error.what();
    // For the file /x/a.mcpack, a message "/x/a.mcpack: reason" is cut to "reason"; one without
    // that start is kept whole.
    const std::string prefix = file.string() + ": ";
    if (text.starts_with(prefix)) text.erase(0, prefix.size());
    problems.push_back(text);
  } catch (const std::exception& error) {
    problems.push_back(std::string("cannot be checked: ") + error.what());
  }
  return problems;
}

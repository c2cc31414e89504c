#pragma once
// AddonArchiveCheck: whether a mod file is an add-on the game can import. An .mcpack is one
// pack with its manifest.json at the top; an .mcaddon holds packs, one per top-level
// folder, each with its manifest.json. A manifest names its format_version, a header (name,
// description, uuid, version, min_engine_version) and at least one module (type, uuid,
// version).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/ZipArchive.h"

// Every problem of the archive `file`, one text each, without the file's name; empty when
// it is sound. Never throws for a broken archive: an archive past `limits` is refused
// from its directory alone, and each entry is read through once to prove its checksum.
std::vector<std::string> AddonArchiveProblems(const std::filesystem::path& file, platform::ZipLimits limits = {});

#pragma once
// CatalogueFiles: which items of a served document can be shown with the files at hand. An
// item is usable when every file it names is in the app's assets with the size and SHA-256
// that the document gives, or, for a document whose folder serves its files, is an add-on,
// a skin texture or a picture that is fetched by its hash when asked for (remoteFiles); the others
// are skipped with a logged reason, so that one missing or changed file never fails a
// whole catalogue screen.
#include <filesystem>
#include <memory>
#include <string_view>

#include "content/CatalogueDocument.h"

// `document` without its items whose files are missing or differ below `assets`; the same
// document when nothing is missing. With `served`, a missing or different file below
// "streaming/" or "images/" keeps its item and is listed in remoteFiles. Each file is hashed once
// however many items share it.
std::shared_ptr<const CatalogueDocument> WithLocalFiles(std::shared_ptr<const CatalogueDocument> document,
                                                        const std::filesystem::path& assets, std::string_view origin,
                                                        bool served = false);

// Whether a file of this path may be fetched from a served folder rather than be among the
// app's own files.
bool IsFetchedWhenServed(std::string_view path);

#pragma once
// The label under a download's progress bar, in the user's language: "1.5 MB of 12.0 MB
// (12%)". Sizes below a megabyte are in kilobytes; the decimal mark is the language's.
#include <cstdint>
#include <string>

std::string DownloadProgressText(std::uint64_t received, std::uint64_t total);

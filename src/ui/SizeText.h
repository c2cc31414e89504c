#pragma once
// Sizes and dates as the user reads them: "4.1 KB", "4,1 КБ", "12 MB" (units of 1024, one
// decimal below ten, the unit names and the decimal separator from "translations" in the
// current language), and a file's date as YYYY-MM-DD in local time.
#include <cstdint>
#include <string>

std::string SizeText(std::uint64_t bytes);
std::string DateText(std::int64_t secondsSinceEpoch);

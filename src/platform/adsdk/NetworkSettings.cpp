/*
 * Turns JSON text into a checked NetworkSettings. FromFile reads the file under a size limit and
 * hands the text to FromText, which parses it and walks the root's keys, passing values through a
 * Reader that checks their type and range. Read and parse failures arrive as BoundedInputError and
 * leave as SettingsError, the type the Reader throws too, so a caller has one type to catch.
 */
#include "platform/adsdk/NetworkSettings.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/base/BoundedJson.h"

namespace platform::adsdk {
namespace {

using nlohmann::json;

class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    throw SettingsError(source_ + ": key \"" + key + "\": " + problem);
  }

  // A dump longer than 40 bytes keeps its first 37 and gains three dots, so a huge value cannot
  // flood the message.
  static std::string Found(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  }

  double Number(const std::string& key, const json& value, double min, double max) const {
    if (!value.is_number()) Fail(key, "expected a number, found " + Found(value));
    double number = value.get<double>();
    // NaN makes both comparisons false, so finiteness needs its own test. The bounds are
    // inclusive: a showFailure of 1 passes, while 1.5 fails with "expected a number from 0 to 1,
    // found 1.5".
    if (!std::isfinite(number) || number < min || number > max) {
      std::ostringstream range;
      range << "expected a number from " << min;
      if (std::isfinite(max)) range << " to " << max;
      else range << " up";
      Fail(key, range.str() + ", found " + Found(value));
    }
    return number;
  }
  double Probability(const std::string& key, const json& value) const { return Number(key, value, 0, 1); }
  double Seconds(const std::string& key, const json& value) const {
    return Number(key, value, 0, NetworkSettings::kMaxSeconds);
  }
  // Compared as 64 bits before narrowing, because 4294967296 cut to 32 bits would become 0 and
  // pass. Both -1 and 1.0 fail the type test, being held as signed and floating.
  std::uint32_t Seed(const std::string& key, const json& value) const {
    // The parser keeps whole numbers of 0 and more as unsigned.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
      Fail(key, "expected a whole number from 0 to 4294967295, found " + Found(value));
    return static_cast<std::uint32_t>(value.get<std::uint64_t>());
  }

 private:
  std::string source_;
};

}  // namespace

double NetworkSettings::FillOf(AdUnit unit) const {
  switch (unit) {
    case AdUnit::Interstitial: return interstitialFill;
    case AdUnit::RewardedVideo: return rewardedFill;
    case AdUnit::Banner: return bannerFill;
  }
  // Reached only when the unit matches no case above; a probability of 0 then means no fill.
  return 0;
}

NetworkSettings NetworkSettings::FromFile(const std::filesystem::path& file) {
  std::string text;
  try {
    text = ReadBoundedFile(file, kMaxFileBytes);
  } catch (const BoundedInputError& error) {
    throw SettingsError(error.Source() + ": the ads settings file " + error.Problem());
  }
  return FromText(text, file.string());
}

NetworkSettings NetworkSettings::FromText(const std::string& text, const std::string& source) {
  Reader reader(source);
  json root;
  try {
    root = ParseBoundedJson(text, source);
  } catch (const BoundedInputError& error) {
    throw SettingsError(error.what());
  }
  // Tested before the loop because items() also walks arrays, with indices as keys: [1] would be
  // reported as an unknown setting "0".
  if (!root.is_object()) throw SettingsError(source + ": expected a JSON object of settings, found " + Reader::Found(root));

  // Only the keys present overwrite the struct's defaults, so {} yields the defaults. The first
  // bad key throws, so no half-read settings reach the caller.
  NetworkSettings settings;
  for (const auto& [key, value] : root.items()) {
    if (key == "initDelaySeconds") {
      settings.initDelaySeconds = reader.Seconds(key, value);
    } else if (key == "loadLatencySeconds") {
      settings.loadLatencySeconds = reader.Seconds(key, value);
    } else if (key == "showFailure") {
      settings.showFailure = reader.Probability(key, value);
    } else if (key == "interstitialSeconds") {
      settings.interstitialSeconds = reader.Seconds(key, value);
    } else if (key == "rewardedSeconds") {
      settings.rewardedSeconds = reader.Seconds(key, value);
    } else if (key == "failedLoadDelaySeconds") {
      settings.failedLoadDelaySeconds = reader.Seconds(key, value);
    } else if (key == "failedLoadDelayCapSeconds") {
      settings.failedLoadDelayCapSeconds = reader.Seconds(key, value);
    } else if (key == "seed") {
      settings.seed = reader.Seed(key, value);
    } else if (key == "fill") {
      if (!value.is_object()) reader.Fail(key, "expected an object {\"interstitial\", \"rewardedVideo\", \"banner\"}, found " + Reader::Found(value));
      for (const auto& [format, fill] : value.items()) {
        // The dotted path points errors inside the object: {"fill": {"banner": 2}} is reported
        // under "fill.banner".
        const std::string path = "fill." + format;
        if (format == "interstitial")
          settings.interstitialFill = reader.Probability(path, fill);
        else if (format == "rewardedVideo")
          settings.rewardedFill = reader.Probability(path, fill);
        else if (format == "banner")
          settings.bannerFill = reader.Probability(path, fill);
        else
          reader.Fail(path, "unknown ad format (known: interstitial, rewardedVideo, banner)");
      }
    } else {
      // Refusing unknown names keeps a misspelt key from leaving its default in force unnoticed. A
      // new setting needs a branch above and its name in this list.
      reader.Fail(key, "unknown setting (known: initDelaySeconds, loadLatencySeconds, fill, showFailure, "
                       "interstitialSeconds, rewardedSeconds, failedLoadDelaySeconds, failedLoadDelayCapSeconds, seed)");
    }
  }
  return settings;
}

}  // namespace platform::adsdk

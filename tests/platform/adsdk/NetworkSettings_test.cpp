/*
 * Checks how ads settings get from JSON text or a file into NetworkSettings, and from there into
 * the SDK. Reading either gives a filled object or throws a SettingsError that names the file and,
 * where one key is at fault, the key. The tests go from accepted values and defaults, through
 * refused text, to loading into sdk_ and to paths that must not be read at all.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>

#include "AdsFixture.h"
#include "EngineFixture.h"
#include "platform/adsdk/NetworkSettings.h"

using namespace platform::adsdk;

namespace {

class NetworkSettingsTest : public testsupport::AdsTest {};

TEST_F(NetworkSettingsTest, FullFile_SetsEveryValue) {
  // Some values sit on the edge of what is accepted: 0 for a delay and a fill, and 4294967295,
  // which is 2^32 - 1, for the seed. A zero must be stored as given and not taken for a missing
  // key.
  auto file = Assets().Write("ads.json", R"({
    "initDelaySeconds": 0.25, "loadLatencySeconds": 0,
    "fill": {"interstitial": 0.5, "rewardedVideo": 0.75, "banner": 0},
    "showFailure": 0.1, "interstitialSeconds": 3, "rewardedSeconds": 12, "seed": 4294967295})");
  NetworkSettings s = NetworkSettings::FromFile(file);
  EXPECT_DOUBLE_EQ(s.initDelaySeconds, 0.25);
  EXPECT_DOUBLE_EQ(s.loadLatencySeconds, 0);
  EXPECT_DOUBLE_EQ(s.interstitialFill, 0.5);
  EXPECT_DOUBLE_EQ(s.rewardedFill, 0.75);
  EXPECT_DOUBLE_EQ(s.bannerFill, 0);
  EXPECT_DOUBLE_EQ(s.showFailure, 0.1);
  EXPECT_DOUBLE_EQ(s.interstitialSeconds, 3);
  EXPECT_DOUBLE_EQ(s.rewardedSeconds, 12);
  EXPECT_EQ(s.seed, 4294967295u);

  // Keys left out keep their defaults.
  NetworkSettings partial = NetworkSettings::FromText(R"({"fill": {"banner": 0.5}})", "partial.json");
  EXPECT_DOUBLE_EQ(partial.bannerFill, 0.5);
  // Compared with a default-built object, not with literals, so a changed default needs no change
  // here. It also shows that giving one key inside "fill" leaves its neighbours alone.
  EXPECT_DOUBLE_EQ(partial.interstitialFill, NetworkSettings{}.interstitialFill);
  EXPECT_EQ(partial.seed, NetworkSettings{}.seed);
}

TEST_F(NetworkSettingsTest, BadSettings_NameTheFileAndTheKey) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // The expected text may stand anywhere in the message, so a row can stop early and leave the
  // rest unchecked. The seed rows lie just outside the range: 4294967296 is one above 2^32 - 1,
  // and -1 is one below 0.
  const Case cases[] = {
      {R"({"fill": {"banner": 1.5}})", "bad.json: key \"fill.banner\": expected a number from 0 to 1, found 1.5"},
      {R"({"fill": {"video": 1}})", "bad.json: key \"fill.video\": unknown ad format"},
      {R"({"fill": 1})", "bad.json: key \"fill\": expected an object"},
      {R"({"showFailure": -0.1})", "bad.json: key \"showFailure\": expected a number from 0 to 1"},
      {R"({"initDelaySeconds": "1"})", "bad.json: key \"initDelaySeconds\": expected a number, found \"1\""},
      {R"({"rewardedSeconds": -1})", "bad.json: key \"rewardedSeconds\": expected a number from 0 to 86400, found -1"},
      // A countdown of 2^31 seconds once showed as "Close in -2147483648".
      {R"({"interstitialSeconds": 2147483648})",
       "bad.json: key \"interstitialSeconds\": expected a number from 0 to 86400, found 2147483648"},
      {R"({"failedLoadDelayCapSeconds": 1e9})", "bad.json: key \"failedLoadDelayCapSeconds\": expected a number from 0 to 86400"},
      // Numbers a double cannot hold once escaped as the parser's range error and aborted.
      {R"({"initDelaySeconds": 1e400})", "bad.json: key \"initDelaySeconds\": the number 1e400 is too large"},
      {R"({"fill": {"banner": -1e400}})", "bad.json: key \"fill.banner\": the number -1e400 is too large"},
      // 100000 levels of nesting once overflowed the stack.
      {std::string(100000, '['), "bad.json: nesting deeper than 64 levels"},
      {R"({"seed": -1})", "bad.json: key \"seed\": expected a whole number from 0 to 4294967295, found -1"},
      {R"({"seed": 4294967296})", "bad.json: key \"seed\": expected a whole number"},
      {R"({"seed": 1.5})", "bad.json: key \"seed\": expected a whole number"},
      {R"({"fillRate": 1})", "bad.json: key \"fillRate\": unknown setting"},
      {R"([1, 2])", "bad.json: expected a JSON object of settings"},
      {R"({"seed": 1,})", "bad.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    // The nesting row is 100000 characters long, so the trace is cut to 80.
    SCOPED_TRACE(c.text.substr(0, 80));
    try {
      NetworkSettings::FromText(c.text, "bad.json");
      ADD_FAILURE() << "no error";
    } catch (const SettingsError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
}

TEST_F(NetworkSettingsTest, LoadSettingsFile_ConfiguresTheSdk_OrFailsNamingTheFile) {
  auto file = Assets().Write("ads.json", R"({"interstitialSeconds": 2, "seed": 9})");
  sdk_.LoadSettingsFile(file);
  EXPECT_DOUBLE_EQ(sdk_.Settings().interstitialSeconds, 2);
  EXPECT_EQ(sdk_.Settings().seed, 9u);
  sdk_.SetSeed(10);
  EXPECT_EQ(sdk_.Settings().seed, 10u);

  auto missing = Assets().Path() / "missing.json";
  try {
    sdk_.LoadSettingsFile(missing);
    ADD_FAILURE() << "no error";
  } catch (const SettingsError& error) {
    EXPECT_EQ(std::string(error.what()),
              missing.string() + ": the ads settings file cannot be read (No such file or directory)");
  }
  // The 2 comes from the first load, so the failed one must not have reset it to a default.
  EXPECT_DOUBLE_EQ(sdk_.Settings().interstitialSeconds, 2) << "a failed load keeps the settings";
}

}  // namespace

namespace {

// A device, a pipe or a folder given as the settings file once read until memory ran out
// (or hung); now each is refused by name at once, as is a file over 1 MB.
TEST_F(NetworkSettingsTest, FromFile_ReadsOnlyARegularFileUnderTheCap) {
  const auto fifo = Assets().Path() / "ads.fifo";
  // Opening a pipe for reading normally blocks until a writer comes, and none does here, so the
  // refusal must not wait for one.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The JSON is 11 bytes and kMaxFileBytes spaces follow, so the file is 11 bytes over the cap.
  // Spaces after the object are valid JSON, which leaves size as the only ground for refusal.
  const auto big = Assets().Write("big.json", "{\"seed\": 1}" + std::string(NetworkSettings::kMaxFileBytes, ' '));
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {"/dev/zero", "/dev/zero: the ads settings file not a regular file"},
      {fifo, fifo.string() + ": the ads settings file not a regular file"},
      {Assets().Path(), Assets().Path().string() + ": the ads settings file not a regular file"},
      {big, big.string() + ": the ads settings file too large"},
  };
  for (const auto& [file, expected] : cases) {
    SCOPED_TRACE(file.string());
    try {
      NetworkSettings::FromFile(file);
      ADD_FAILURE() << "no error";
    } catch (const SettingsError& error) {
      // With position 0, rfind can match only at the start, so this is a prefix test and the end
      // of the message stays open.
      EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
    }
  }
}

}  // namespace

/*
 * Checks the progress line for a download, its units, decimal sign and percentage, in English,
 * German and Russian.
 */
#include "mods/DownloadProgressText.h"

#include <gtest/gtest.h>

#include "BrowsingFixture.h"
#include "platform/services/Localization.h"

using modstest::BrowsingTest;

namespace {
class DownloadProgressTextTest : public BrowsingTest {};
}  // namespace

TEST_F(DownloadProgressTextTest, BytesAndPercentInTheUsersLanguage) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  // Each amount picks its own unit, so 0 KB can stand beside 12 MB. 1.5 of 12 MB is 12.5 percent
  // and must read 12.
  const struct {
    const char* language;
    std::uint64_t received, total;
    const char* text;
  } cases[] = {
      {"en", 0, 12 * kMiB, "0.0 KB of 12.0 MB (0%)"},
      {"en", 3 * kMiB / 2, 12 * kMiB, "1.5 MB of 12.0 MB (12%)"},
      {"en", 200 * 1024, 200 * 1024, "200.0 KB of 200.0 KB (100%)"},
      {"en", 5, 0, "0.0 KB of 0.0 KB (0%)"},  // a declared size of nothing never divides by it
      {"de", 3 * kMiB / 2, 12 * kMiB, "1,5 MB von 12,0 MB (12 %)"},
      {"ru", 512 * 1024, 2 * kMiB, "512,0 КБ из 2,0 МБ (25 %)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.text);
    // The last case leaves "ru" selected; the fixture's destructor returns to "en".
    platform::Localization::SelectLanguage(c.language);
    EXPECT_EQ(DownloadProgressText(c.received, c.total), c.text);
  }
}

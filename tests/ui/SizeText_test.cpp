/*
 * Checks how SizeText turns a byte count into a short label, with the unit names and the decimal
 * mark following the selected language.
 */
#include "ui/SizeText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "HelpersFixture.h"
#include "platform/services/Localization.h"

class SizeTextTest : public HelpersTest {
 protected:
  SizeTextTest() {
    Assets().Write("localization/translations/en.json",
                   R"({"ui.size.bytes": "B", "ui.size.kb": "KB", "ui.size.mb": "MB", "ui.size.gb": "GB",
                       "ui.size.decimal": "."})");
    Assets().Write("localization/translations/ru.json",
                   R"({"ui.size.bytes": "Б", "ui.size.kb": "КБ", "ui.size.mb": "МБ", "ui.size.gb": "ГБ",
                       "ui.size.decimal": ","})");
    platform::Localization::ClearCache();
  }
  ~SizeTextTest() override {
    // The selected language outlives a test, so it is put back to English for the next one.
    platform::Localization::SelectLanguage("en");
    platform::Localization::ClearCache();
  }
};

TEST_F(SizeTextTest, SizesInUnitsOf1024WithOneDecimalBelowTen) {
  struct Case {
    const char* language;
    std::uint64_t bytes;
    const char* text;
  };
  // 4161 / 1024 is 4.06, shown as 4.1, while 250000 / 1024 is 244.1 and loses its decimal. 1048575
  // bytes would round to 1024 KB, so they move up a unit. GB is the largest unit, which is why 3
  // << 40 stays at 3072 GB.
  const Case cases[] = {
      {"en", 0, "0 B"},
      {"en", 1023, "1023 B"},
      {"en", 1024, "1.0 KB"},
      {"en", 4161, "4.1 KB"},
      {"en", 10188, "9.9 KB"},
      {"en", 10189, "10 KB"},  // 9.95 rounds up, to the next whole number, not "10.0"
      {"en", 250000, "244 KB"},
      {"en", 1048575, "1.0 MB"},  // not "1024 KB"
      {"en", 256u << 20, "256 MB"},
      {"en", std::uint64_t{3} << 40, "3072 GB"},
      {"ru", 4161, "4,1 КБ"},
      {"ru", 5, "5 Б"},
  };
  for (const Case& c : cases) {
    platform::Localization::SelectLanguage(c.language);
    EXPECT_EQ(SizeText(c.bytes), c.text) << c.language << " " << c.bytes;
  }
}

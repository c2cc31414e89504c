/*
 * Pins down which texts ParseWindowSize accepts and how it refuses the others. Accepted texts are
 * compared by number, refused ones by the std::invalid_argument message, which must quote the text
 * and give the reason.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/render/WindowSize.h"

namespace {

using platform::ParseWindowSize;
using platform::WindowSize;

TEST(WindowSize, ReadsWidthByHeight) {
  struct Case {
    const char* text;
    int width, height;
  };
  // 64 and 8192 are bounds that still pass, while 63 and 8193 are refused below. Leading zeros
  // don't turn a number octal: 0800 reads as 800.
  for (const Case& c : {Case{"1920x1080", 1920, 1080}, Case{"1024x768", 1024, 768}, Case{"64x8192", 64, 8192},
                        Case{"0800x0600", 800, 600}}) {
    const WindowSize size = ParseWindowSize(c.text);
    EXPECT_EQ(size.width, c.width) << c.text;
    EXPECT_EQ(size.height, c.height) << c.text;
  }
  const WindowSize defaults;
  EXPECT_EQ(defaults.width, 1280);
  EXPECT_EQ(defaults.height, 720);
}

TEST(WindowSize, RefusesWhatIsNoSizeNamingTheText) {
  struct Case {
    const char* text;
    const char* why;
  };
  // The form is judged apart from the range: 99999999999 is too big for an int yet counts as
  // well-formed, so its reason is the range.
  for (const Case& c : {Case{"", "is not WIDTHxHEIGHT"}, Case{"1920", "is not WIDTHxHEIGHT"},
                        Case{"1920x", "is not WIDTHxHEIGHT"}, Case{"x1080", "is not WIDTHxHEIGHT"},
                        Case{"1920X1080", "is not WIDTHxHEIGHT"}, Case{"-1920x1080", "is not WIDTHxHEIGHT"},
                        Case{"+1920x1080", "is not WIDTHxHEIGHT"}, Case{"1920x1080x2", "is not WIDTHxHEIGHT"},
                        Case{"1920 x 1080", "is not WIDTHxHEIGHT"}, Case{"19.5x10", "is not WIDTHxHEIGHT"},
                        Case{"99999999999x1080", "out of range"}, Case{"0x0", "out of range"},
                        Case{"63x1080", "out of range"}, Case{"1920x8193", "out of range"}}) {
    try {
      ParseWindowSize(c.text);
      ADD_FAILURE() << "accepted \"" << c.text << "\"";
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      // The quotes are part of the search, so the empty text must show up as "".
      EXPECT_NE(message.find("\"" + std::string(c.text) + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
}

}  // namespace

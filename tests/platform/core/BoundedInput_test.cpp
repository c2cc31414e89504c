/*
 * Checks the two guards for input from outside, ReadBoundedFile for whole files and
 * ParseBoundedJson for JSON text. Both tests run a table in which a null message means success and
 * any other text must appear in the BoundedInputError. The messages are checked closely because
 * they have to lead a reader to the file or key at fault.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "EngineFixture.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/BoundedJson.h"

namespace {

using ::testing::HasSubstr;
using platform::BoundedInputError;

// Reading whole files from outside: only regular files under the cap, and never a hang.
TEST(BoundedInputTest, ReadBoundedFile_ReadsRegularFilesUnderTheCapAndRefusesTheRest) {
  testsupport::TempDir dir;
  const auto fifo = dir.Path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  dir.Write("ten", "0123456789");
  dir.Write("folder/inside", "x");
  struct Case {
    std::filesystem::path file;
    std::size_t cap;
    const char* problem;  // null: read
  };
  // The cap is inclusive: ten bytes pass with a cap of 10 and fail with 9. /dev/zero never ends
  // and the pipe has no writer, so reading either without checking its type first could run on or
  // block forever.
  const Case cases[] = {
      {dir.Path() / "ten", 10, nullptr},
      {dir.Path() / "ten", 9, "too large: 10 bytes, at most 9 allowed"},
      {dir.Path() / "missing", 100, "cannot be read (No such file or directory)"},
      {dir.Path() / "folder", 100, "not a regular file"},
      {"/dev/zero", 100, "not a regular file"},
      {fifo, 100, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    try {
      std::string text = platform::ReadBoundedFile(c.file, c.cap);
      EXPECT_EQ(c.problem, nullptr) << "read " << text.size() << " bytes";
      if (!c.problem) {
        EXPECT_EQ(text, "0123456789");
      }
    } catch (const BoundedInputError& error) {
      ASSERT_NE(c.problem, nullptr) << error.what();
      EXPECT_EQ(error.Source(), c.file.string());
      EXPECT_THAT(error.what(), HasSubstr(c.file.string() + ": " + c.problem));
    }
  }
}

// Values a double cannot hold and nesting that would recurse deep are refused with the
// source and the key path; what is in bounds parses as before.
TEST(BoundedInputTest, ParseBoundedJson_RefusesHugeNumbersAndDeepNestingNamingTheKey) {
  struct Case {
    std::string text;
    const char* message;  // null: parses
  };
  // In the first case 1e400 is the third element of b inside a, hence "a.b[2]". Nesting of 64
  // passes and 65 does not; the 65th bracket sits at byte 64, counted from zero. Brackets and
  // numbers inside a string do not count, and neither does 1e-400, which is too small rather than
  // too large. The largest double is about 1.797e308, so 1.7e308 fits and 1e309 does not.
  const Case cases[] = {
      {R"({"a": {"b": [1, 2, 1e400]}})", "in.json: key \"a.b[2]\": the number 1e400 is too large"},
      {R"({"a": 1, "b": -2E+999})", "in.json: key \"b\": the number -2E+999 is too large"},
      {R"([0, [1e309]])", "in.json: key \"[1][0]\": the number 1e309 is too large"},
      {std::string(100000, '['), "in.json: nesting deeper than 64 levels (at byte 64)"},
      {std::string(65, '[') + std::string(65, ']'), "nesting deeper than 64 levels"},
      {std::string(64, '[') + std::string(64, ']'), nullptr},
      {R"({"text": "1e400 [[[[ \" {", "tiny": 1e-400, "big": 1.7e308})", nullptr},
      {R"({"a": 1,})", "in.json: not valid JSON ([json.exception.parse_error"},
  };
  for (const Case& c : cases) {
    // Cut short because one case is 100000 characters long.
    SCOPED_TRACE(c.text.substr(0, 80));
    try {
      nlohmann::json json = platform::ParseBoundedJson(c.text, "in.json");
      EXPECT_EQ(c.message, nullptr) << "parsed";
    } catch (const BoundedInputError& error) {
      ASSERT_NE(c.message, nullptr) << error.what();
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace

// A scene file whose objects hold hundreds of thousands of members reads in linear time:
// the duplicate-member check once compared each member with every earlier one, so this
// run took many minutes. CTest's TIMEOUT on the test, not a clock here, catches that.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/RegisterComponents.h"
#include "platform/base/Errors.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneReader.h"

namespace {

// Comparing each member with all earlier ones would take about 200000 * 200000 / 2, or 20 billion,
// comparisons.
constexpr int kMembers = 200000;

// Gives count members numbered from 0, such as "m0": 0, "m1": 0, and so on. The text ends in a
// comma, so the caller must put one more member after it to keep the JSON valid.
std::string Members(const char* prefix, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\"" + std::string(prefix) + std::to_string(i) + "\": 0, ";
  return text;
}

struct Case {
  const char* name;
  std::string json;
  std::string message;  // after "<file>: "
};

}  // namespace

int main() {
  RegisterComponents();
  // The process id keeps runs that overlap out of each other's folder.
  const auto assets = std::filesystem::temp_directory_path() / ("modshelf-large-object-" + std::to_string(::getpid()));
  const auto file = assets / "scenes" / "Large.scene.json";
  std::filesystem::create_directories(file.parent_path());
  // The second case also holds unknown members, yet expects the duplicate message: the repeat must
  // be reported ahead of them.
  const Case cases[] = {
      {"many members at the top", "{" + Members("m", kMembers) + "\"objects\": []}",
       "unknown member \"m0\" (a scene file holds only \"objects\")"},
      {"the last member repeats the first", "{" + Members("m", kMembers) + "\"m0\": 1, \"objects\": []}",
       "not valid JSON: the member \"m0\" appears twice in the top-level object"},
      {"a repeat deep in a record",
       R"({"objects": [{"id": "a", "rect": {)" + Members("r", kMembers) + R"("r7": 0}}]})",
       "not valid JSON: the member \"r7\" appears twice in objects[0].rect"},
  };
  int failed = 0;
  platform::SceneReader reader(platform::ComponentRegistry::Global(), assets);
  for (const Case& c : cases) {
    // The stream is a temporary, closed at the end of this statement, so the whole text is in the
    // file before Read opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.json;
    const std::string expected = file.string() + ": " + c.message;
    std::string seen = "no error";
    try {
      reader.Read(file, "Large");
    } catch (const platform::SceneFormatError& error) {
      seen = error.what();
    }
    // Problems must report the same text as the exception, and only once, however many members are
    // unknown.
    const auto problems = reader.Problems(file);
    const bool same = seen == expected && problems.size() == 1 && problems[0] == expected;
    std::printf("%s: %s\n", same ? "ok" : "FAILED", c.name);
    if (!same) {
      std::printf("  expected %s\n  read     %s\n  problems %zu, first %s\n", expected.c_str(), seen.c_str(),
                  problems.size(), problems.empty() ? "-" : problems[0].c_str());
      ++failed;
    }
  }
  // With an error code remove_all does not throw for a file system error, so a failed clean-up
  // leaves the exit status to the cases alone.
  std::error_code ignored;
  std::filesystem::remove_all(assets, ignored);
  return failed == 0 ? 0 : 1;
}

/*
 * Checks how FindAssets gets from the path of an executable to the folder with the app's assets,
 * and what it reports when there is none. The parameterised cases build a folder layout under a
 * scratch root and look at the folder chosen. The plain tests compare the whole list of places
 * tried, in order, and the message made from it.
 */
#include "app/AssetsLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

using testsupport::TempDir;

struct Layout {
  const char* name;
  std::vector<std::string> assetFolders;  // relative to the scratch root; each gets a scenes folder
  const char* executable;
  const char* expected;  // relative; empty: none found
};

class FindAssetsTest : public ::testing::TestWithParam<Layout> {};

TEST_P(FindAssetsTest, FindsTheFirstFolderThatHoldsScenes) {
  const Layout& layout = GetParam();
  TempDir root;
  // A folder counts as the assets only through the scenes folder inside it; without that the
  // search passes it by.
  for (const auto& folder : layout.assetFolders) std::filesystem::create_directories(root.Path() / folder / "scenes");
  // Only the executable's folder matters; the file itself need not exist.
  const AssetsSearch search = FindAssets(root.Path() / layout.executable);
  if (std::string(layout.expected).empty()) {
    EXPECT_FALSE(search.found);
  } else {
    ASSERT_TRUE(search.found);
    EXPECT_EQ(*search.found, (root.Path() / layout.expected).lexically_normal());
    // The search stops at its first match, so the match is also the last place tried.
    EXPECT_EQ(search.tried.back(), *search.found);
  }
}

// The climb covers the executable's folder and three above it: from checkout/build/release/src it
// reaches checkout, but from checkout/a/b/c/d it ends at checkout/a.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FindAssetsTest,
    ::testing::Values(
        Layout{"Installed", {"usr/share/modshelf"}, "usr/bin/modshelf", "usr/share/modshelf"},
        Layout{"BuildTree", {"checkout/assets"}, "checkout/build/release/src/modshelf", "checkout/assets"},
        Layout{"InstalledBeforeTheBuildTree", {"share/modshelf", "assets"}, "bin/modshelf", "share/modshelf"},
        Layout{"MoreThanThreeLevelsUpIsNotLooked", {"checkout/assets"}, "checkout/a/b/c/d/modshelf", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FindAssets, NoneFoundNamesEveryPlaceTriedAndTheOption) {
  TempDir root;
  std::filesystem::create_directories(root.Path() / "prefix/share/modshelf");  // no scenes inside
  const AssetsSearch search = FindAssets(root.Path() / "prefix/bin/modshelf");
  ASSERT_FALSE(search.found);
  const std::vector<std::filesystem::path> expected{
      root.Path() / "prefix/share/modshelf", root.Path() / "prefix/bin/assets", root.Path() / "prefix/assets",
      root.Path() / "assets", root.Path().parent_path() / "assets"};
  EXPECT_EQ(search.tried, expected);
  const std::string message = AssetsNotFoundMessage(search);
  for (const auto& place : expected) EXPECT_NE(message.find(place.string()), std::string::npos) << message;
  EXPECT_NE(message.find("--assets"), std::string::npos) << message;
}

TEST(FindAssets, AnExecutableAtTheRootLooksNoHigher) {
  const AssetsSearch search = FindAssets("/modshelf");
  // The parent of / is / itself, so the climb ends at once and lists one assets folder.
  const std::vector<std::filesystem::path> expected{"/share/modshelf", "/assets"};
  EXPECT_EQ(search.tried, expected);
}

}  // namespace

#include "platform/render/FontLocator.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::render::FontLocator;

// The usual file is taken without asking fontconfig: it must be the file fontconfig
// would have chosen, or labels would change with the shortcut.
TEST(FontLocatorTest, TheUsualFileIsFontconfigsOwnMatch) {
  if (!std::filesystem::is_regular_file(FontLocator::kUsualFile)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  EXPECT_EQ(FontLocator::Find(), FontLocator::kUsualFile);
  EXPECT_EQ(std::filesystem::canonical(FontLocator::Match(FontLocator::kFamily)),
            std::filesystem::canonical(FontLocator::kUsualFile));
}

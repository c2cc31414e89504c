#pragma once
// Death tests in a program whose engines have worker threads.
#include <gtest/gtest.h>

namespace testsupport {

// The child re-executes the program, so no other thread's state is inherited; under user-mode
// emulation the program cannot execute itself again, and the child is forked only.
inline void UseSafeDeathTests() {
#ifdef MODSHELF_TESTS_EMULATED
  GTEST_FLAG_SET(death_test_style, "fast");
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
}

}  // namespace testsupport

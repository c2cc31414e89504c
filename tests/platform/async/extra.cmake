# The chain test proves that awaiting does not grow the stack, which holds only where the
# coroutines' resume paths are optimised: g++ 12 makes symmetric transfer a tail call at
# -O2 (not at -O0 or -O1) and not in code instrumented by AddressSanitizer or
# ThreadSanitizer. The coroutines it chains are defined in that file, so that file is
# built with -O2 and without those two in every build (UndefinedBehaviorSanitizer stays
# on where the build has it).
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/TaskChain_test.cpp PROPERTIES
  COMPILE_OPTIONS "-O2;-fno-sanitize=address;-fno-sanitize=thread")

# The chain test proves that awaiting does not grow the stack, which holds only where the
# coroutines' resume paths are optimised: g++ 12 makes symmetric transfer a tail call at
# -O2 (not at -O0 or -O1) and not in code instrumented by AddressSanitizer. The coroutines
# it chains are defined in that file, so that file is built with -O2 in every preset, and
# in the sanitizer build without AddressSanitizer (UndefinedBehaviorSanitizer stays on).
set(task_chain_options -O2)
if(MODSHELF_SANITIZE)
  list(APPEND task_chain_options -fno-sanitize=address)
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/TaskChain_test.cpp PROPERTIES COMPILE_OPTIONS "${task_chain_options}")

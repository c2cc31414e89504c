# The chain test proves that awaiting does not grow the stack, which holds only where the
# coroutines' resume paths are optimised: g++ 12 makes symmetric transfer a tail call at
# -O2 (sibling-call optimisation), not at -O0 or -O1, and never in code instrumented by
# AddressSanitizer, which keeps each frame to check its stack. The coroutines it chains
# are defined in that file, so optimise that file, and leave it out of AddressSanitizer
# (UndefinedBehaviorSanitizer stays on) in the sanitizer build.
set(task_chain_options -O2)
if(MODSHELF_SANITIZE)
  list(APPEND task_chain_options -fno-sanitize=address)
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/TaskChain_test.cpp PROPERTIES COMPILE_OPTIONS "${task_chain_options}")

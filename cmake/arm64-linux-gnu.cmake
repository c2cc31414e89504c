# Cross build for 64-bit Arm (arm64, aarch64) with Debian's cross toolchain and the :arm64
# development packages, which install beside the native ones (multiarch). As for armhf, test
# programs run under qemu user emulation: CMake puts the emulator in front of every test
# command that names a target, and tests that start the app through a script put it in themselves.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The same note as on armhf (a parameter-passing change of g++ 7.1), for code nothing here links with.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

# pkg-config must see only the Arm libraries (plus the architecture-independent ones).
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# Libraries and packages come from the Arm multiarch folders; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

find_program(MODSHELF_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MODSHELF_QEMU_AARCH64})

# Cross build for 32-bit Arm (armhf) with Debian's cross toolchain and the :armhf
# development packages, which install beside the native ones (multiarch). Test programs
# run under qemu user emulation: CMake puts the emulator in front of every test command
# that names a target, and tests that start the app through a script put it in themselves.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
# g++ notes every std::vector iterator passed by value that g++ 7.1 passed differently; nothing
# here links against code built that long ago. It changes no code, only silences the note.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

# pkg-config must see only the Arm libraries (plus the architecture-independent ones).
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config CACHE FILEPATH "pkg-config for armhf")
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig")

# Libraries and packages come from the Arm multiarch folders; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

find_program(MODSHELF_QEMU_ARM NAMES qemu-arm-static qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MODSHELF_QEMU_ARM})

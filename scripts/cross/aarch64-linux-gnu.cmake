# Cross build for 64-bit ARM (phones) with Debian's cross compiler and the :arm64 libraries that
# multiarch installs beside the host's. Programs built here run under qemu's user-mode emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Packages (and their CMake files) come from the arm64 multiarch folders; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

# Programs run with the arm64 multiarch C library and runtime (libc6:arm64, libubsan1:arm64). The
# cross toolchain's own copies in /usr/aarch64-linux-gnu/lib must not be put on the library path:
# its libc is another build than the multiarch loader, and threads then hang at their start.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

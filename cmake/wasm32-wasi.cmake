# The web build: clang-19 for wasm32-wasi against Debian's wasi-libc and wasm32 libc++.
#   cmake -S . -B build/web-wasm -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
# (scripts/build-web.sh does this). The toolchain has no exceptions and no threads, so the engine
# builds with -fno-exceptions, nlohmann-json with JSON_NOEXCEPTION and GR_ONE_THREAD.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# wasi-libc and libc++ for wasm32 live under /usr/include/wasm32-wasi and /usr/lib/wasm32-wasi.
set(CMAKE_SYSROOT /usr)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_EXECUTABLE_SUFFIX ".wasm")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(GR_WEB ON CACHE BOOL "The web build (wasm32-wasi)" FORCE)

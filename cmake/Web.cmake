# The web module gunroom.wasm: the engine, the rig layer, the weapons, the shell and the session
# language, with the web back-ends of src/platform/web in place of SDL2, OpenAL, SQLite, libcurl
# and Video4Linux2. Included from the top CMakeLists.txt when the toolchain is
# cmake/wasm32-wasi.cmake; the desktop build never reads this file.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()
add_compile_options(-fno-exceptions -DJSON_NOEXCEPTION -DGR_ONE_THREAD=1 -DGR_WEB=1
                    -Wno-unused-command-line-argument)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

set(S ${PROJECT_SOURCE_DIR}/src)
set(GR_WEB_SOURCES)
# Folders taken whole, then the files of the others that have no device behind them.
foreach(dir platform/core platform/session platform/web app app/localisation rig camera banners
            game web)
  file(GLOB found CONFIGURE_DEPENDS ${S}/${dir}/*.cpp)
  list(APPEND GR_WEB_SOURCES ${found})
endforeach()
file(GLOB_RECURSE found CONFIGURE_DEPENDS ${S}/weapons/*.cpp)
list(APPEND GR_WEB_SOURCES ${found})
list(APPEND GR_WEB_SOURCES
  ${S}/platform/render/band_pool.cpp
  ${S}/platform/render/cpu_renderer.cpp
  ${S}/platform/render/cpu_scaled_cache.cpp
  ${S}/platform/render/damage.cpp
  ${S}/platform/render/font_raster.cpp
  ${S}/platform/render/scene_renderer.cpp
  ${S}/platform/render/soft_raster.cpp
  ${S}/platform/render/text_request.cpp
  ${S}/platform/prefs/prefs_codec.cpp
  ${S}/platform/net/http_common.cpp
  ${S}/platform/capture/capture.cpp
  ${S}/platform/capture/synthetic_camera.cpp
  ${S}/host/host.cpp ${S}/host/host_module.cpp ${S}/host/HostDialog.cpp ${S}/host/desktop_host.cpp)
# The asset check is a desktop build's tool (it runs at every desktop build).
list(REMOVE_ITEM GR_WEB_SOURCES ${S}/platform/core/asset_check.cpp)

add_executable(gunroom_wasm ${GR_WEB_SOURCES})
set_target_properties(gunroom_wasm PROPERTIES OUTPUT_NAME gunroom SUFFIX ".wasm")
target_include_directories(gunroom_wasm PRIVATE ${S})
# The asset folders as the module sees them: the page preopens these two paths (docs/web.md).
# The fonts beside them are the desktop's DejaVu Sans (tools/web/assemble.mjs packs them).
target_compile_definitions(gunroom_wasm PRIVATE GR_SOURCE_DIR="/gunroom"
                                                GR_BINARY_DIR="/gunroom/build"
                                                GR_FONT_DIR="/gunroom/fonts")
target_link_options(gunroom_wasm PRIVATE -mexec-model=reactor -Wl,-z,stack-size=4194304
                    -Wl,--strip-debug)

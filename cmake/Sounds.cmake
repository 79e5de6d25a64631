# Every assets/sounds/**/NAME.json recipe becomes ${CMAKE_BINARY_DIR}/assets/sounds/**/NAME.wav.
# This file is included before tools/ is added; commands name gr_sfx as a target, which CMake
# resolves when it generates the build, so the order does not matter.
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/tools/sfx/main.cpp)
  return()
endif()

set(GR_SOUND_SOURCE_DIR ${PROJECT_SOURCE_DIR}/assets/sounds)
file(GLOB_RECURSE GR_SOUND_RECIPES CONFIGURE_DEPENDS ${GR_SOUND_SOURCE_DIR}/*.json)
set(GR_SOUND_OUTPUTS)
foreach(recipe IN LISTS GR_SOUND_RECIPES)
  file(RELATIVE_PATH rel ${GR_SOUND_SOURCE_DIR} ${recipe})
  string(REGEX REPLACE "\\.json$" ".wav" rel_wav ${rel})
  set(wav ${CMAKE_BINARY_DIR}/assets/sounds/${rel_wav})
  get_filename_component(wav_dir ${wav} DIRECTORY)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${wav_dir}
    COMMAND gr_sfx ${recipe} ${wav}
    DEPENDS gr_sfx ${recipe}
    COMMENT "Synthesising sound ${rel_wav}"
    VERBATIM)
  list(APPEND GR_SOUND_OUTPUTS ${wav})
endforeach()
add_custom_target(gr_sounds ALL DEPENDS ${GR_SOUND_OUTPUTS})

# Every assets/sounds/**/NAME.json recipe becomes ${CMAKE_BINARY_DIR}/assets/sounds/**/NAME.wav
# (and NAME.v2.wav ... for a recipe with "variants"). Then the sound gate measures them all and
# fails the build with the file and the figure when a sound breaks its kind's rules; it writes
# the figures of every sound to ${CMAKE_BINARY_DIR}/assets/sounds/figures.md.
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
  # The number of variants decides the files; reading it makes the recipe a configure input.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe})
  file(READ ${recipe} recipe_text)
  string(JSON variants ERROR_VARIABLE json_error GET "${recipe_text}" variants)
  if(json_error OR NOT variants MATCHES "^[0-9]+$")
    set(variants 1)
  endif()
  set(outputs ${wav})
  string(REGEX REPLACE "\\.wav$" "" wav_stem ${wav})
  foreach(v RANGE 2 ${variants})
    if(v GREATER 1 AND v LESS_EQUAL ${variants})
      list(APPEND outputs ${wav_stem}.v${v}.wav)
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${wav_dir}
    COMMAND gr_sfx ${recipe} ${wav}
    DEPENDS gr_sfx ${recipe}
    COMMENT "Synthesising sound ${rel_wav}"
    VERBATIM)
  list(APPEND GR_SOUND_OUTPUTS ${outputs})
endforeach()
set(GR_SOUND_TABLE ${CMAKE_BINARY_DIR}/assets/sounds/figures.md)
add_custom_command(
  OUTPUT ${GR_SOUND_TABLE}
  COMMAND gr_sfx_gate ${GR_SOUND_SOURCE_DIR} ${CMAKE_BINARY_DIR}/assets/sounds ${GR_SOUND_TABLE}
  DEPENDS gr_sfx_gate ${GR_SOUND_OUTPUTS} ${GR_SOUND_RECIPES}
  COMMENT "Sound gate: measuring every sound"
  VERBATIM)
add_custom_target(gr_sounds ALL DEPENDS ${GR_SOUND_OUTPUTS} ${GR_SOUND_TABLE})

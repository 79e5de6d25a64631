# Every SVG under assets/art/ becomes NAME.png (1x: 100 pixels to a world unit) and
# NAME@2x.png beside it under ${CMAKE_BINARY_DIR}/assets/, with the same relative path.
# Each picture is trimmed to its content by gr_trim; NAME.trim (NAME@2x.trim) beside it says
# where that content sits on the full canvas, and the engine places it there when it loads the
# picture, so that prefabs and scenes go on naming the canvas as the SVG drew it.
# The blurred backdrops are soft all over, so they are stored at half size along each side (their
# .trim says "shrink 2") and stretched back over their canvas where they are drawn.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(GR_ART_HALF_SIZE scene_gun/Menu_Guns/blur scene_gun/Menu_Guns/blur2)
file(GLOB_RECURSE GR_ART_SVGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/*.svg)
set(GR_ART_PNGS)
foreach(svg ${GR_ART_SVGS})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/assets/art ${svg})
  string(REGEX REPLACE "\\.svg$" "" stem ${rel})
  set(out1 ${CMAKE_BINARY_DIR}/assets/${stem}.png)
  set(out2 ${CMAKE_BINARY_DIR}/assets/${stem}@2x.png)
  set(trim1 ${CMAKE_BINARY_DIR}/assets/${stem}.trim)
  set(trim2 ${CMAKE_BINARY_DIR}/assets/${stem}@2x.trim)
  # The full canvases are kept outside the asset folder.
  set(full1 ${CMAKE_BINARY_DIR}/art_full/${stem}.png)
  set(full2 ${CMAKE_BINARY_DIR}/art_full/${stem}@2x.png)
  set(shrink)
  if(stem IN_LIST GR_ART_HALF_SIZE)
    set(shrink 2)
  endif()
  get_filename_component(outdir ${out1} DIRECTORY)
  get_filename_component(fulldir ${full1} DIRECTORY)
  add_custom_command(
    OUTPUT ${out1} ${out2} ${trim1} ${trim2}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir} ${fulldir}
    COMMAND ${RSVG_CONVERT} --zoom=1 --format=png -o ${full1} ${svg}
    COMMAND ${RSVG_CONVERT} --zoom=2 --format=png -o ${full2} ${svg}
    COMMAND gr_trim ${full1} ${out1} ${trim1} ${shrink}
    COMMAND gr_trim ${full2} ${out2} ${trim2} ${shrink}
    DEPENDS ${svg} gr_trim
    COMMENT "Art ${stem}"
    VERBATIM)
  list(APPEND GR_ART_PNGS ${out1} ${out2})
endforeach()
add_custom_target(gr_art ALL DEPENDS ${GR_ART_PNGS})

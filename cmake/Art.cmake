# Every SVG under assets/art/ becomes NAME.png (1x: 100 pixels to a world unit) and
# NAME@2x.png beside it under ${CMAKE_BINARY_DIR}/assets/, with the same relative path.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB_RECURSE GR_ART_SVGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/*.svg)
set(GR_ART_PNGS)
foreach(svg ${GR_ART_SVGS})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/assets/art ${svg})
  string(REGEX REPLACE "\\.svg$" "" stem ${rel})
  set(out1 ${CMAKE_BINARY_DIR}/assets/${stem}.png)
  set(out2 ${CMAKE_BINARY_DIR}/assets/${stem}@2x.png)
  get_filename_component(outdir ${out1} DIRECTORY)
  add_custom_command(
    OUTPUT ${out1} ${out2}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${RSVG_CONVERT} --zoom=1 --format=png -o ${out1} ${svg}
    COMMAND ${RSVG_CONVERT} --zoom=2 --format=png -o ${out2} ${svg}
    DEPENDS ${svg}
    COMMENT "Art ${stem}"
    VERBATIM)
  list(APPEND GR_ART_PNGS ${out1} ${out2})
endforeach()
add_custom_target(gr_art ALL DEPENDS ${GR_ART_PNGS})

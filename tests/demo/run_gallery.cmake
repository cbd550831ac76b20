# Runs the demo in an empty folder, checks that it printed one line per picture
# and ended well, then runs the picture checks there and compares their output.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(COMMAND ${NUMORA} ${DEMO} WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "--- done" OR out MATCHES "graphics stopped")
  message(FATAL_ERROR "the demo failed (${status})\n${out}\n${err}")
endif()
foreach(name lines.png loglog.png surface_zbuffer.png surface_painters.png patches.png image.png text.png
    patches_painters.png
    rectangles_painters.png rectangles_zbuffer.png lit_surface.png lit_patch.png fill_truecolor.png
    controls.png erase.png)
  string(FIND "${out}" "wrote ${name} (640 by 480)" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the demo did not print \"wrote ${name} (640 by 480)\"\n${out}")
  endif()
  if(NOT EXISTS ${WORKDIR}/${name})
    message(FATAL_ERROR "the demo wrote no ${name}")
  endif()
endforeach()
execute_process(COMMAND ${NUMORA} ${CHECK} WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE got ERROR_VARIABLE err RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0 OR NOT got STREQUAL expected)
  message(FATAL_ERROR "the picture checks differ (${status})\n--- got\n${got}\n--- expected\n${expected}\n${err}")
endif()

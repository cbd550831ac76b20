# Runs the demo twice, on the offscreen platform and on the X server the runner
# started (QT_QPA_PLATFORM=xcb, DISPLAY set), each in a fresh folder, and
# requires the same standard output, a clean exit and the demo's last line.
foreach(platform offscreen xcb)
  file(REMOVE_RECURSE ${WORKDIR}/${platform})
  file(MAKE_DIRECTORY ${WORKDIR}/${platform})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=${platform} ${NUMORA} ${SCRIPT}
    WORKING_DIRECTORY ${WORKDIR}/${platform}
    OUTPUT_VARIABLE out_${platform}
    ERROR_VARIABLE err_${platform}
    RESULT_VARIABLE status_${platform})
  if(NOT status_${platform} EQUAL 0)
    message(FATAL_ERROR "the demo on ${platform} exited with ${status_${platform}}\n${err_${platform}}")
  endif()
  if(NOT out_${platform} MATCHES "--- done")
    message(FATAL_ERROR "the demo on ${platform} did not run to its end:\n${out_${platform}}")
  endif()
endforeach()
if(NOT out_offscreen STREQUAL out_xcb)
  message(FATAL_ERROR "the demo prints differently on xcb.\n--- offscreen\n${out_offscreen}--- xcb\n${out_xcb}--- xcb stderr\n${err_xcb}")
endif()
message(STATUS "the demo printed the same on both platforms (${CMAKE_MATCH_COUNT} lines compared)")

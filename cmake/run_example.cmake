# Runs the solver headless on one task in a fresh folder and checks that it
# left the field and topology files.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${TASK} DESTINATION ${FOLDER})
get_filename_component(name ${TASK} NAME)
get_filename_component(stem ${TASK} NAME_WE)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${SOLVER} /Ar ${name}
  WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the solver ended with ${result}")
endif()
foreach(ext ex tt)
  if(NOT EXISTS ${FOLDER}/${stem}.${ext})
    message(FATAL_ERROR "the solver wrote no ${stem}.${ext}")
  endif()
endforeach()

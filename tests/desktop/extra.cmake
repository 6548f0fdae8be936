# The window is tested as a user opens it: the run command's own binary, under an Xvfb display the
# test starts itself.
add_dependencies(${target} qvrun)
target_compile_definitions(${target} PRIVATE QV_RUN_BINARY="$<TARGET_FILE:qvrun>")
if(TARGET pf_desktop)
  target_compile_definitions(${target} PRIVATE QV_WITH_WINDOW=1)
endif()
if(TARGET pf_desktop)
  target_link_libraries(${target} PRIVATE pf_desktop)
endif()

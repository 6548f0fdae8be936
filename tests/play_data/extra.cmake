# A mistyped hub message literal must not build (a compile check, not a test binary).
add_test(NAME hub_name_literal_check
         COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                 -P ${path}/compile/hub_name_literal.cmake)
set_tests_properties(hub_name_literal_check PROPERTIES LABELS play_data TIMEOUT 120)

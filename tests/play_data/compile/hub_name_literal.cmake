# Compiles hub_name_literal.cc twice: with a name of the hub's table it must build, with a
# mistyped one it must not, and the compiler must name the unknown literal as the reason.
#   cmake -DCXX=<compiler> -DSOURCE_DIR=<root> -P hub_name_literal.cmake
set(src ${CMAKE_CURRENT_LIST_DIR}/hub_name_literal.cc)
function(try_literal name out_result out_text)
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} "-DQV_HUB_LITERAL=\"${name}\"" ${src}
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

try_literal(MP_startFire result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a name of the table did not build:\n${text}")
endif()
try_literal(MP_startFier result text)
if(result EQUAL 0)
  message(FATAL_ERROR "the mistyped name MP_startFier built")
endif()
if(NOT text MATCHES "unknown_hub_message_name")
  message(FATAL_ERROR "the mistyped name failed for another reason:\n${text}")
endif()
message(STATUS "a table name builds, a mistyped one does not")

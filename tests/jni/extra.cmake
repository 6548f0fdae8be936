# The Java stand-in host, and a test that embeds a JVM which loads the game's shared library.
# The test links the open twin of that library (every symbol visible; not the static game
# libraries), so the test and the JVM reach one copy of the game. A JVM does not run under the
# sanitizers: the cases are then skipped.
find_package(Java 17 REQUIRED COMPONENTS Development)
include(UseJava)
file(GLOB_RECURSE qv_java_srcs CONFIGURE_DEPENDS ${path}/java/*.java)
add_jar(qv_host_standin SOURCES ${qv_java_srcs} OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR})
get_target_property(qv_host_jar qv_host_standin JAR_FILE)
add_dependencies(${target} qv_host_standin)

set_property(TARGET ${target} PROPERTY LINK_LIBRARIES GTest::gtest GTest::gtest_main)
# The game's launch wires its scenes inside the JVM; this binary has no game of its own to wire.
get_target_property(qv_jni_srcs ${target} SOURCES)
list(REMOVE_ITEM qv_jni_srcs ${support_wiring})
set_property(TARGET ${target} PROPERTY SOURCES ${qv_jni_srcs})
target_include_directories(${target} PRIVATE ${JNI_INCLUDE_DIRS})
target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
if(QV_SANITIZE)
  target_compile_definitions(${target} PRIVATE QV_NO_JVM=1)
else()
  get_filename_component(qv_jvm_dir ${JAVA_JVM_LIBRARY} DIRECTORY)
  # The loopback game server, its cipher taken from the one copy of the game.
  target_link_libraries(${target} PRIVATE qv_game_server_core qvgame_open ${JAVA_JVM_LIBRARY})
  set_property(TARGET ${target} APPEND PROPERTY BUILD_RPATH ${qv_jvm_dir})
  target_compile_definitions(${target} PRIVATE QV_HOST_JAR="${qv_host_jar}" QV_GAME_LIBRARY="$<TARGET_FILE:qvgame_open>")
endif()

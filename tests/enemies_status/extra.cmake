# The enemies' fixture (recorder and running dispatcher) is shared with tests/enemies, and the
# play scene's with tests/play.
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/enemies/enemy_fixture.cpp
                                 ${CMAKE_SOURCE_DIR}/tests/play/field_fixture.cpp)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/enemies ${CMAKE_SOURCE_DIR}/tests/play)

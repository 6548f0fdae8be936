# The map's fixture builds on stage select's (the chapter popup's OK opens that scene, which asks
# the loopback game server for the time).
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/stages/stages_fixture.cpp)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/stages)
target_link_libraries(${target} PRIVATE qv_game_server)

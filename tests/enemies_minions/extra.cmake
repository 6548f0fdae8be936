# The enemy fixtures (recorder, running scene) are shared with tests/enemies.
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/enemies/enemy_fixture.cpp)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/enemies)

# The client runs against the loopback game server of tools/game_server/.
target_link_libraries(${target} PRIVATE qv_game_server)
list(APPEND QV_TEST_EXTRA_LABELS tsan)


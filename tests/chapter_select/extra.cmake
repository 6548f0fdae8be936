# The scene's server commands go to the loopback game server; profile pictures are fetched by a
# worker: ThreadSanitizer too.
target_link_libraries(${target} PRIVATE qv_game_server)
list(APPEND QV_TEST_EXTRA_LABELS tsan)

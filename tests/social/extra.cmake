# The history asks the loopback game server for its time; the pictures come from a loopback
# picture server built on the same HTTP library. Workers fetch pictures: ThreadSanitizer too.
target_link_libraries(${target} PRIVATE qv_game_server)
list(APPEND QV_TEST_EXTRA_LABELS tsan)

# The result screen's play report goes to the loopback game server.
target_link_libraries(${target} PRIVATE qv_game_server)

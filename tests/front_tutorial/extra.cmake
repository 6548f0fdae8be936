# The title's first-launch tap runs against the loopback game server.
target_link_libraries(${target} PRIVATE qv_game_server)

# The promotion popups ask the loopback game server.
target_link_libraries(${target} PRIVATE qv_game_server)

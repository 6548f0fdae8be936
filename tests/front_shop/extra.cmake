#The shop reports purchases to the loopback game server; the brush widget asks it for the time.
target_link_libraries(${target} PRIVATE qv_game_server)

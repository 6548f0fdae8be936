# The brush widget of stage select asks the loopback game server for the time.
target_link_libraries(${target} PRIVATE qv_game_server)

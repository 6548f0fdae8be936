# The test reads the dynamic symbol table of the library a phone's host loads.
add_dependencies(${target} qvgame)
target_compile_definitions(${target} PRIVATE QV_GAME_SHARED="$<TARGET_FILE:qvgame>")

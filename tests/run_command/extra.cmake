# The run command is tested as a user runs it: its own binary, started with options.
add_dependencies(${target} qvrun)
target_compile_definitions(${target} PRIVATE QV_RUN_BINARY="$<TARGET_FILE:qvrun>")

# Pictures come over libcurl; answers are JSON.
target_link_libraries(qv_social PUBLIC CURL::libcurl nlohmann_json::nlohmann_json)

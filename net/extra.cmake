# The cipher uses Nettle; the transport is libcurl.
target_link_libraries(qv_net PUBLIC PkgConfig::NETTLE CURL::libcurl nlohmann_json::nlohmann_json)

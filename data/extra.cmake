# The save cipher uses Nettle.
target_link_libraries(qv_data PUBLIC PkgConfig::NETTLE nlohmann_json::nlohmann_json)

# A game folder becomes the static library qv_<dir> of every .cpp below it.
# Files are globbed so that adding a file needs no edit here.
function(qv_game_library dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(qv_${dir} STATIC ${srcs})
  target_include_directories(qv_${dir} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(qv_${dir} PUBLIC pf)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/extra.cmake)
    include(${CMAKE_SOURCE_DIR}/${dir}/extra.cmake)
  endif()
endfunction()

# Sets `variable` to the C++ sources in and below `folder`.
function(kq_sources variable folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# Makes the library kq_<folder> of one floor of the house. It may use the floor named by ON and,
# through that one, every floor further down.
function(kq_floor folder)
  cmake_parse_arguments(PARSE_ARGV 1 floor "" "ON" "EXCEPT")
  kq_sources(sources ${folder})
  foreach(file IN LISTS floor_EXCEPT)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${file})
  endforeach()
  add_library(kq_${folder} STATIC ${sources})
  target_include_directories(kq_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(floor_ON)
    target_link_libraries(kq_${folder} PUBLIC kq_${floor_ON})
  endif()
endfunction()

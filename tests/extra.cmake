# Tests of the platform layer and of the server library: platform_* and server_* tests link
# the shared platform library; server_* tests also get the paths of the built server library
# and of the registration command, which they load and run as a host would.
foreach(file ${LUMBRIX_TEST_FILES})
  get_filename_component(name ${file} NAME_WE)
  if(name MATCHES "^(platform|server)_")
    target_link_libraries(${name} PRIVATE lumbrix_platform)
  endif()
  if(name MATCHES "^server_")
    add_dependencies(${name} lumbrix_server lumbrix-regsvr)
    target_compile_definitions(${name} PRIVATE
      LUMBRIX_SERVER_LIBRARY="$<TARGET_FILE:lumbrix_server>"
      LUMBRIX_REGSVR="$<TARGET_FILE:lumbrix-regsvr>")
  endif()
endforeach()

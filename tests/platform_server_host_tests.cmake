# Tests of the platform layer and of the server library: platform_* and server_* tests link
# the shared platform library; server_* tests also get the paths of the built server library
# and of the registration command, which they load and run as a host would.
foreach(file ${LUMBRIX_TEST_FILES})
  get_filename_component(name ${file} NAME_WE)
  if(name MATCHES "^(platform|server)_")
    target_link_libraries(${name} PRIVATE lumbrix_platform)
  endif()
  if(name MATCHES "^server_")
    add_dependencies(${name} lumbrix_server lumbrix_jobfile lumbrix-regsvr)
    target_compile_definitions(${name} PRIVATE
      LUMBRIX_SERVER_LIBRARY="$<TARGET_FILE:lumbrix_server>"
      LUMBRIX_JOBFILE_LIBRARY="$<TARGET_FILE:lumbrix_jobfile>"
      LUMBRIX_REGSVR="$<TARGET_FILE:lumbrix-regsvr>")
  endif()
endforeach()

# Tests of the automation object. velmora_* tests link the server's objects into the test
# program; server_velmora_* tests load the built library. Both get the compare plug-ins
# built for them: one that prefers fewer pieces, one that exports only _CompareSheets, a
# library without either function, and one that exports only CompareSheets but links a
# library that exports CompareGlobalSolutions. The module-loading test gets them too.
foreach(plugin fewer_pieces underscore no_functions dependent)
  add_library(lumbrix_test_plugin_${plugin} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/plugins/${plugin}_plugin.cpp)
  target_include_directories(lumbrix_test_plugin_${plugin} PRIVATE ${PROJECT_SOURCE_DIR}/include)
endforeach()
add_library(lumbrix_test_solutions_library SHARED ${CMAKE_CURRENT_SOURCE_DIR}/plugins/solutions_library.cpp)
target_link_libraries(lumbrix_test_plugin_dependent PRIVATE lumbrix_test_solutions_library)
foreach(file ${LUMBRIX_TEST_FILES})
  get_filename_component(name ${file} NAME_WE)
  if(name MATCHES "^velmora_")
    target_link_libraries(${name} PRIVATE lumbrix_server_objects lumbrix_platform)
  endif()
  if(name MATCHES "^(server_)?velmora_|^platform_module_loading")
    add_dependencies(${name} lumbrix_test_plugin_fewer_pieces lumbrix_test_plugin_underscore
                     lumbrix_test_plugin_no_functions lumbrix_test_plugin_dependent)
    target_compile_definitions(${name} PRIVATE
      LUMBRIX_FEWER_PIECES_PLUGIN="$<TARGET_FILE:lumbrix_test_plugin_fewer_pieces>"
      LUMBRIX_UNDERSCORE_PLUGIN="$<TARGET_FILE:lumbrix_test_plugin_underscore>"
      LUMBRIX_NO_FUNCTIONS_PLUGIN="$<TARGET_FILE:lumbrix_test_plugin_no_functions>"
      LUMBRIX_DEPENDENT_PLUGIN="$<TARGET_FILE:lumbrix_test_plugin_dependent>"
      LUMBRIX_SOLUTIONS_LIBRARY="$<TARGET_FILE:lumbrix_test_solutions_library>")
  endif()
endforeach()

# Tests of the command-line host run the built program (with the server library it loads)
# as a user would; with it the registration command and, when built, the benchmark tool.
foreach(file ${LUMBRIX_TEST_FILES})
  get_filename_component(name ${file} NAME_WE)
  if(name MATCHES "^host_")
    add_dependencies(${name} lumbrix lumbrix_server lumbrix_jobfile lumbrix-regsvr)
    target_compile_definitions(${name} PRIVATE LUMBRIX_HOST="$<TARGET_FILE:lumbrix>"
      LUMBRIX_REGSVR="$<TARGET_FILE:lumbrix-regsvr>"
      LUMBRIX_SERVER_LIBRARY="$<TARGET_FILE:lumbrix_server>")
    # The benchmark tool exists only when the benchmarks are built.
    if(LUMBRIX_BENCH)
      add_dependencies(${name} bench_2bp)
      target_compile_definitions(${name} PRIVATE LUMBRIX_BENCH_2BP="$<TARGET_FILE:bench_2bp>")
    endif()
  endif()
endforeach()

# Tests of the example host run the program built from examples/ on the built server library.
foreach(file ${LUMBRIX_TEST_FILES})
  get_filename_component(name ${file} NAME_WE)
  if(name MATCHES "^example_")
    add_dependencies(${name} minimal_host lumbrix_server)
    target_compile_definitions(${name} PRIVATE
      LUMBRIX_EXAMPLE_HOST="$<TARGET_FILE:minimal_host>"
      LUMBRIX_SERVER_LIBRARY="$<TARGET_FILE:lumbrix_server>")
  endif()
endforeach()

find_package(GTest REQUIRED)
include(GoogleTest)

# tilepop_add_tests(<folder> LIBS <libs...>): one executable per *_test.cpp in the folder, so a broken
# test file cannot stop the others from building, and one ctest entry per test case. The executable is
# named for the folder under tests/ (tests/engine/core/Node_test.cpp: engine_core_Node_test); the
# ctest names start with the area, the folder's first part (engine.NodeTest.…). Every test sees
# tests/ on its include path for the shared fixtures in tests/support/.
function(tilepop_add_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${folder})
  string(REPLACE "/" "_" stem ${rel})
  string(REGEX REPLACE "/.*" "" area ${rel})
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    set(exe ${stem}_${name})
    add_executable(${exe} ${src})
    tilepop_warnings(${exe})
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${exe} PRIVATE
      TILEPOP_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TILEPOP_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${area}." PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()

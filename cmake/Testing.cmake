find_package(GTest REQUIRED)
include(GoogleTest)

# The test executables whose code starts threads (the payment stand-in's answers, the director's
# hand-over to the main thread, the settings store's writer). The clang build runs them under
# ThreadSanitizer: their tests carry the label "threaded", and the target tilepop_threaded_tests builds
# just them.
set(TILEPOP_THREADED_TESTS "^payment_" "^engine_core_Director_test$" "^engine_services_UserDefault_test$"
                           "^game_store_SDKManager_test$")
add_custom_target(tilepop_threaded_tests)

# Test executables with cases that run for many seconds under ASan, each with a rough cost. ctest
# starts the costliest first; a fresh tree has no measured times yet, and a long case started last
# would leave the other cores idle at the end. Later runs go by the times ctest measured.
set(TILEPOP_TEST_COSTS
    "^chaos_(Monkey|Walk)_test$=60"
    "^(e2e_Cuts|game_store_PurchaseSequences|chaos_Kills|sdl_Offscreen|e2e_Purchases|desktop_WaysOut)_test$=20"
    "^screens_=4")

# tilepop_test_properties(<exe> <out-var> <properties...>): the given ctest properties of exe's tests
# plus its label and cost from the lists above.
function(tilepop_test_properties exe out)
  set(properties ${ARGN})
  foreach(pattern ${TILEPOP_THREADED_TESTS})
    if(exe MATCHES "${pattern}")
      list(APPEND properties LABELS threaded)
      add_dependencies(tilepop_threaded_tests ${exe})
    endif()
  endforeach()
  foreach(entry ${TILEPOP_TEST_COSTS})
    string(REGEX MATCH "^(.*)=([0-9]+)$" matched "${entry}")
    set(pattern "${CMAKE_MATCH_1}")
    set(cost "${CMAKE_MATCH_2}")
    if(exe MATCHES "${pattern}")
      list(APPEND properties COST ${cost})
      break()
    endif()
  endforeach()
  set(${out} ${properties} PARENT_SCOPE)
endfunction()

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
    tilepop_test_properties(${exe} properties TIMEOUT 120)
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${area}." PROPERTIES ${properties})
  endforeach()
endfunction()

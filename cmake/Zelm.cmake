# Helpers shared by the project's folders.

set(ZELM_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# Sources of a folder tree, picked up as they are added.
function(zelm_glob_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.hpp ${dir}/*.h)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The library a folder of tests or benchmarks builds on, by its name: engine_* the engine,
# frame_* the frame, services the services, app and fuzz the whole app, edition_<name> the phone
# edition of that name (for an edition named as its room), otherwise the room or the edition of
# that name (zelm_room_<name>, zelm_edition_<name>).
function(zelm_layer_library name out)
  if(name MATCHES "^engine")
    set(lib engine)
  elseif(name MATCHES "^frame")
    set(lib zelm_frame)
  elseif(name MATCHES "^services")
    set(lib zelm_services)
  elseif(name STREQUAL "app" OR name STREQUAL "fuzz")
    # the fuzz harnesses reach the loaders of every layer
    set(lib zelm_app)
  elseif(name MATCHES "^edition_")
    string(REGEX REPLACE "^edition_" "zelm_edition_" lib ${name})
  elseif(TARGET zelm_room_${name})
    set(lib zelm_room_${name})
  elseif(TARGET zelm_edition_${name})
    set(lib zelm_edition_${name})
  else()
    message(FATAL_ERROR "tests/${name}: no layer, room or edition library of that name")
  endif()
  set(${out} ${lib} PARENT_SCOPE)
endfunction()

# One GoogleTest binary per folder under tests/; each test runs in its own process. It links
# its layer's library (and so those below it), nothing above.
function(zelm_add_test_dir dir)
  get_filename_component(name ${dir} NAME)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  zelm_layer_library(${name} layer)
  add_executable(test_${name} ${srcs})
  target_compile_options(test_${name} PRIVATE ${ZELM_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${layer} GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE ZELM_BINARY="$<TARGET_FILE:zelm>"
    ZELM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZELM_BUILD_DIR="${PROJECT_BINARY_DIR}")
  add_dependencies(test_${name} zelm)
  # The tests' environment. gtest_discover_tests splits a list given as ENVIRONMENT into
  # separate properties (only the first variable would be set), so the tests run
  # through env(1) instead. The programs the tests start draw, headless, only the frame
  # of the picture they are asked for.
  set_property(TARGET test_${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env
    LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ZELM_SCREENSHOT_FRAME_ONLY=1
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan_suppressions.txt
    TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan_suppressions.txt
    ZELM_RESOURCES=${ZELM_RESOURCE_DIRS} ZELM_STREAMING=${ZELM_STREAMING_DIR}
    XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-data)
  # A parameterised test is named by its case's name, never by the bytes of its value
  # (which hold heap pointers and change from run to run).
  gtest_discover_tests(test_${name}
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS ${name})
endfunction()

# Every library the engine and the museum build on, from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(glm REQUIRED CONFIG)
find_package(Freetype REQUIRED)

pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
find_package(OpenXR REQUIRED CONFIG)

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(MD4C REQUIRED IMPORTED_TARGET md4c)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(simdjson REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
find_package(CURL REQUIRED)

if(ZELM_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ZELM_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()
# The local HTTP and HTTPS peers of the HTTP client's tests and benchmark.
if(ZELM_TESTS OR ZELM_BENCH)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  find_package(OpenSSL REQUIRED)
  # Loudness (EBU R 128) of what the tests and benchmarks record, in tests/support/loudness.hpp.
  pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
endif()

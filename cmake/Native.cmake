# Native build of the window-free logic, with sanitizers, its tests and its micro-benchmarks.
option(ZENTRIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
if(ZENTRIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_options(-Wall -Wextra -Werror)
# A build for tests and benchmarks: assertions stay on whatever the build type.
add_compile_options(-UNDEBUG)

find_package(GTest REQUIRED)
file(GLOB ZENTRIK_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/test_*.cpp)
foreach(src ${ZENTRIK_NATIVE_TESTS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(native_${name} ${src})
  target_include_directories(native_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(native_${name} PRIVATE zentrik_pure zentrik_layout zentrik_art GTest::gtest GTest::gtest_main)
  target_compile_definitions(native_${name} PRIVATE ZENTRIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME native_${name} COMMAND native_${name})
endforeach()

# The art generator: writes the 100 % pictures and the icon into resources/ from the recipes the
# program draws with: build/native/zentrik_artgen resources.
find_package(ZLIB QUIET)
if(ZLIB_FOUND)
  add_executable(zentrik_artgen tools/artgen/artgen.cpp)
  target_link_libraries(zentrik_artgen PRIVATE zentrik_art ZLIB::ZLIB)
endif()

find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB ZENTRIK_NATIVE_BENCH CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/native/*.cpp)
  foreach(src ${ZENTRIK_NATIVE_BENCH})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} ${src})
    target_link_libraries(bench_${name} PRIVATE zentrik_pure benchmark::benchmark)
  endforeach()
endif()

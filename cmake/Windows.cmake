# Windows build: zentrik.exe, one static x86_64 executable, and the GoogleTest executables run under Wine.
add_compile_definitions(WINVER=0x0A00 _WIN32_WINNT=0x0A00 NOMINMAX STRICT)
add_compile_options(-Wall -Wextra -Werror -ffunction-sections -fdata-sections)
# Fully static: no libgcc, libstdc++ or winpthread DLL beside the exe.
add_link_options(-static -static-libgcc -static-libstdc++)
# Optimised for size: the program's time goes to Wine and GDI, not to its own code; measured side
# by side, -Os runs at the CPU of -O3 and the exe's code is a third smaller (375 against 563 kB),
# which is private memory: Wine maps the exe's pages for this one process.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

# Windows' known DLLs only, which are never looked for beside the executable; any other DLL is
# loaded from the system folder at run time (platform/SystemLibrary). ole32 and oleaut32 carry
# the accessible objects (platform/AccessibleObject), oleacc is loaded.
set(ZENTRIK_WIN_LIBS gdi32 user32 shell32 advapi32 ole32 oleaut32 kernel32)
# Without the tests (ZENTRIK_TESTS OFF, as scripts/run.sh builds) only the program is built: no
# GoogleTest, no python3.
option(ZENTRIK_TESTS "Build the Windows tests" ON)
# The release build defines NDEBUG; the tests link layers built with assertions on (CMakeLists.txt).
set(ZENTRIK_CHECKED_LAYERS ${ZENTRIK_TESTS})

# The layers over the window-free code (see CMakeLists.txt); everything but the entry point, so
# that tests link the very code the program runs. First the Win32 services that need no window:
# components, texts and exceptions, owners of registry keys and kernel handles, the running
# module, the user's regional settings, the INI-file and registry classes.
zentrik_layer(system BELOW pure FOLDERS system SOURCES
  system/Classes.cpp system/WideText.cpp system/RunningModule.cpp system/Regional.cpp system/IniFiles.cpp
  system/Registry.cpp)
set(ZENTRIK_SYSTEM_LIBS advapi32 kernel32)
target_link_libraries(zentrik_system PUBLIC ${ZENTRIK_SYSTEM_LIBS})
if(ZENTRIK_TESTS)
  target_link_libraries(zentrik_system_checked PUBLIC ${ZENTRIK_SYSTEM_LIBS})
endif()
# The form library over them.
zentrik_layer(platform BELOW system layout art FOLDERS platform SOURCES
  platform/HandleCount.cpp platform/WindowHandle.cpp platform/ResourceArt.cpp platform/Graphics.cpp platform/HighContrast.cpp
  platform/AccessibleObject.cpp platform/Controls.cpp platform/StdCtrls.cpp platform/Buttons.cpp platform/ExtCtrls.cpp
  platform/FormLoader.cpp platform/Forms.cpp platform/Application.cpp platform/SystemLibrary.cpp platform/TimerResolution.cpp)
target_link_libraries(zentrik_platform PUBLIC ${ZENTRIK_WIN_LIBS})
if(ZENTRIK_TESTS)
  target_link_libraries(zentrik_platform_checked PUBLIC ${ZENTRIK_WIN_LIBS})
endif()
zentrik_layer(controls BELOW platform FOLDERS controls SOURCES controls/IPanel.cpp)
zentrik_layer(about BELOW controls FOLDERS about SOURCES about/Aboutzal.cpp about/Formaboutzal.cpp)
zentrik_layer(app BELOW about FOLDERS app SOURCES app/MonotonicClock.cpp app/Unitmain.cpp)

# The program's resources: icon, bitmaps, version, form layouts and manifest, one script each.
file(GLOB ZENTRIK_RC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.rc)
add_library(zentrik_resources OBJECT ${ZENTRIK_RC})
target_include_directories(zentrik_resources PRIVATE ${CMAKE_SOURCE_DIR}/resources)
file(GLOB ZENTRIK_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set_source_files_properties(${ZENTRIK_RC} PROPERTIES OBJECT_DEPENDS "${ZENTRIK_RESOURCE_FILES}")

add_executable(zentrik WIN32 app/main.cpp $<TARGET_OBJECTS:zentrik_resources>)
target_link_libraries(zentrik PRIVATE zentrik_app)
# Small: unused sections dropped, no symbols in the shipped executable.
target_link_options(zentrik PRIVATE -Wl,--gc-sections -s -Wl,--file-alignment,4096)
if(NOT ZENTRIK_TESTS)
  return()
endif()

# The artwork as generated, at every scale: formats, sizes, glyph images, and the emblem's frames
# against the still emblem (the generator itself is not part of the build).
find_program(ZENTRIK_PYTHON3 python3 REQUIRED)
add_test(NAME check_art COMMAND ${ZENTRIK_PYTHON3} tools/artgen/check_art.py WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(check_art PROPERTIES LABELS host)

# Baseline program of the Wine benchmark (bench/run.sh), its sections page-aligned in the file as
# zentrik.exe's are: Wine then maps its image from the file rather than copying it into anonymous
# memory, so that each program's own pages can be told apart from the rest of its private memory.
add_executable(bench_minimal WIN32 bench/wine/minimal.cpp)
target_link_libraries(bench_minimal PRIVATE gdi32 user32)
target_link_options(bench_minimal PRIVATE -Wl,--file-alignment,4096)

# GoogleTest: one installed for this toolchain when CMake finds it (GTest_ROOT or
# CMAKE_PREFIX_PATH point elsewhere), else built with this toolchain from sources.
set(ZENTRIK_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources, built when no GoogleTest for this toolchain is installed")
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZENTRIK_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Warnings in code that is not ours do not stop the build.
  target_compile_options(gtest PRIVATE -Wno-error)
  target_compile_options(gtest_main PRIVATE -Wno-error)
  foreach(lib gtest gtest_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()

# The layer each test links, and so the highest whose headers it sees; a test not named here
# links the whole program (app).
set(ZENTRIK_TEST_LAYER_test_registry system)
set(ZENTRIK_TEST_LAYER_test_classes platform)
set(ZENTRIK_TEST_LAYER_test_graphics platform)
set(ZENTRIK_TEST_LAYER_test_ipanel controls)
foreach(name test_aboutart test_aboutdialog test_aboutzal test_inifiles test_settings test_version
             test_version_foreign_table test_version_none test_version_no_file_version)
  set(ZENTRIK_TEST_LAYER_${name} about)
endforeach()

# zentrik_wine_test(NAME COMMAND...): a test whose command runs under scripts/with-wine.sh, in a
# Wine prefix made afresh at each run in the build tree's wine/NAME and on an Xvfb display of its
# own, so that tests share neither registry nor files nor windows, and ctest runs them side by side.
# A prefix is a copy of its Wine's template (about 2 MB, a second to make).
function(zentrik_wine_test name)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-wine.sh --fresh ${CMAKE_BINARY_DIR}/wine/${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# zentrik_win_test(NAME SOURCES... [LAYER layer...] [NO_RESOURCES] [RESOURCES rc...]): a GoogleTest
# executable run under Wine (zentrik_wine_test), linked to LAYER (by default the one the table
# above names) in its twin with assertions on; the test's own sources keep them on too.
# By default it carries the program's own resources, so forms, bitmaps and the version resource load.
function(zentrik_win_test name)
  cmake_parse_arguments(ARG "NO_RESOURCES" "" "LAYER;SOURCES;RESOURCES" ${ARGN})
  if(NOT ARG_LAYER)
    set(ARG_LAYER app)
    if(ZENTRIK_TEST_LAYER_${name})
      set(ARG_LAYER ${ZENTRIK_TEST_LAYER_${name}})
    endif()
  endif()
  set(objs "")
  if(NOT ARG_NO_RESOURCES AND NOT ARG_RESOURCES)
    set(objs $<TARGET_OBJECTS:zentrik_resources>)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${ARG_RESOURCES} ${objs})
  if(ARG_RESOURCES)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  list(TRANSFORM ARG_LAYER PREPEND zentrik_)
  list(TRANSFORM ARG_LAYER APPEND _checked)
  target_link_libraries(${name} PRIVATE ${ARG_LAYER} GTest::gtest GTest::gtest_main)
  zentrik_wine_test(${name} ${CMAKE_SOURCE_DIR}/scripts/wine-exec.sh $<TARGET_FILE:${name}>)
  set_property(GLOBAL APPEND PROPERTY ZENTRIK_WINDOWS_EXECUTABLES ${name})
endfunction()

# zentrik_win_test_at_dpi(NAME DPI): runs the test executable NAME once more, with its prefix's
# desktop at DPI dots per inch; the test is NAME_DPIdpi.
function(zentrik_win_test_at_dpi name dpi)
  zentrik_wine_test(${name}_${dpi}dpi ${CMAKE_SOURCE_DIR}/scripts/wine-exec.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name}_${dpi}dpi PROPERTIES ENVIRONMENT ZENTRIK_LOGPIXELS=${dpi})
endfunction()

file(GLOB ZENTRIK_WIN_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/test_*.cpp)
foreach(src ${ZENTRIK_WIN_TESTS})
  get_filename_component(name ${src} NAME_WE)
  zentrik_win_test(${name} SOURCES ${src})
endforeach()

# The settings tests fill a small disk of their own (a tmpfs mounted for them, where they run as root).
if(TEST test_settings)
  set(small_disk ${CMAKE_BINARY_DIR}/small_disk)
  add_test(NAME small_disk_mount COMMAND ${CMAKE_SOURCE_DIR}/tests/support/small_disk.sh mount ${small_disk})
  add_test(NAME small_disk_unmount COMMAND ${CMAKE_SOURCE_DIR}/tests/support/small_disk.sh unmount ${small_disk})
  set_tests_properties(small_disk_mount PROPERTIES FIXTURES_SETUP small_disk)
  set_tests_properties(small_disk_unmount PROPERTIES FIXTURES_CLEANUP small_disk)
  set_tests_properties(test_settings PROPERTIES FIXTURES_REQUIRED small_disk
                       ENVIRONMENT ZENTRIK_SMALL_DISK=${small_disk})
endif()
# The layouts' scaling and the accessible objects' locations once more at 150 % and 200 %; the
# long-run texts and the design's relations between texts also at the scales between and beyond
# (125 %, 175 %, 250 %).
foreach(dpi 144 192)
  zentrik_win_test_at_dpi(test_scaling ${dpi})
  zentrik_win_test_at_dpi(test_accessibility ${dpi})
endforeach()
foreach(dpi 120 144 168 192 240)
  zentrik_win_test_at_dpi(test_longrun ${dpi})
  zentrik_win_test_at_dpi(test_textscale ${dpi})
endforeach()
# The art drawn for the prefix's scale, up to 250 %; and the main window's pictures, the glyphs,
# the outlined caption and the icons between and beyond the scales once carried.
foreach(dpi 120 144 168 192 240)
  zentrik_win_test_at_dpi(test_aboutart ${dpi})
endforeach()
foreach(dpi 120 168 240)
  zentrik_win_test_at_dpi(test_scaledart ${dpi})
endforeach()
zentrik_win_test_at_dpi(test_glyphcontrast 240)
# The soak's two halves, the ticks and the about box's showings, run side by side; the longest
# tests start first.
if(TEST test_soak)
  set_tests_properties(test_soak PROPERTIES ENVIRONMENT GTEST_FILTER=Soak.Ticks*)
  zentrik_wine_test(test_soak_about ${CMAKE_SOURCE_DIR}/scripts/wine-exec.sh $<TARGET_FILE:test_soak>)
  set_tests_properties(test_soak_about PROPERTIES ENVIRONMENT GTEST_FILTER=Soak.*AboutBox*)
  set_tests_properties(test_soak test_soak_about PROPERTIES COST 1000)
endif()

# The window-free logic's tests run inside the Windows build too, all in one executable: they touch
# no window, registry or file, so one start of Wine serves them all (a start costs more than they do).
file(GLOB ZENTRIK_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/test_*.cpp)
zentrik_win_test(win_native_tests SOURCES ${ZENTRIK_NATIVE_TESTS} LAYER pure layout art NO_RESOURCES)
target_compile_definitions(win_native_tests PRIVATE ZENTRIK_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}")

# Test folders with build rules of their own (special executables, end-to-end scripts).
file(GLOB ZENTRIK_TEST_DIRS CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${ZENTRIK_TEST_DIRS})
  if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
    get_filename_component(leaf ${dir} NAME)
    add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/tests/${leaf})
  endif()
endforeach()

# The program and every Windows test executable import Windows' known DLLs alone.
get_property(executables GLOBAL PROPERTY ZENTRIK_WINDOWS_EXECUTABLES)
list(TRANSFORM executables PREPEND "$<TARGET_FILE:")
list(TRANSFORM executables APPEND ">")
add_test(NAME imports_are_known_dlls
  COMMAND ${CMAKE_SOURCE_DIR}/tests/check_imports.sh $<TARGET_FILE:zentrik> ${executables})
# Every GDI and USER object the program makes is made by a counting owner (see the soak test).
add_test(NAME handles_made_only_by_owners
  COMMAND ${ZENTRIK_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/check_handle_owners.py ${CMAKE_SOURCE_DIR}
          $<TARGET_FILE:zentrik> ${CMAKE_OBJDUMP})
set_tests_properties(imports_are_known_dlls handles_made_only_by_owners PROPERTIES LABELS host)

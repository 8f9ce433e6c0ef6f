# -DVANTREL_SANITIZE=address,undefined: our code is built with these sanitizers, and a report
# ends the program (Qt and the system's libraries are not instrumented). Build it in a folder of
# its own (scripts/test --sanitize uses build-san). The suppressions in cmake/sanitizers/ hide
# only what Qt and fontconfig leave behind, never our code.
set(VANTREL_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined), none when empty")
set(VANTREL_SANITIZE_ENV)
if(VANTREL_SANITIZE)
  add_compile_options(-fsanitize=${VANTREL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VANTREL_SANITIZE})
  # At -O1, what the sanitizers are made for: it compiles in a good part less time than -O2 and
  # keeps the reports' stacks whole.
  foreach(config RELWITHDEBINFO RELEASE)
    string(REGEX REPLACE "-O[23]" "-O1" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
    string(REGEX REPLACE "-O[23]" "-O1" CMAKE_C_FLAGS_${config} "${CMAKE_C_FLAGS_${config}}")
  endforeach()
  set(supp ${CMAKE_SOURCE_DIR}/cmake/sanitizers)
  # What a test program and the programs it starts (cadhost, cadreg, setupstub) run with.
  set(VANTREL_SANITIZE_ENV
      "LSAN_OPTIONS=suppressions=${supp}/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:suppressions=${supp}/ubsan.supp")
endif()

# What CI runs under the sanitizers: the test programs of the platform and of the readers of
# outside input. In the build of -DVANTREL_SANITIZE the target ci-sanitize builds only them (and
# what they start) and `ctest -L sanitize` runs them.
set(VANTREL_CI_SANITIZE os cad lisp drawing bmp ui iconeditor-files setupstub)
add_custom_target(ci-sanitize)

# Longest a test program may run before CTest stops it (seconds): a fault that makes a loop run
# on must fail the run, not hold it. The slowest programs take about a minute; the sanitizers
# make them slower.
if(VANTREL_SANITIZE)
  set(VANTREL_TEST_TIMEOUT 900)
else()
  set(VANTREL_TEST_TIMEOUT 300)
endif()

# Tests check drawings against Debian's python3 with ezdxf (VANTREL_PYTHON3 in every test
# program); a python3 earlier on the PATH may lack it.
find_program(VANTREL_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VANTREL_PYTHON3)
  find_program(VANTREL_PYTHON3 NAMES python3)
endif()

# vantrel_add_test(NAME <area> SOURCES ... LIBS ...)
# One test program per area. Each gets a registry file and a temporary folder of its own, and runs
# on the offscreen platform, so programs never share state and may run in parallel. A program
# started by hand, outside CTest, makes the same for itself (tests/support/testenvironment.cpp).
function(vantrel_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  set(target test_${T_NAME})
  add_executable(${target} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/testenvironment.cpp)
  add_dependencies(${target} testdata)
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest Qt6::Test)
  target_compile_definitions(${target} PRIVATE VANTREL_PYTHON3="${VANTREL_PYTHON3}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME}
           COMMAND ${CMAKE_COMMAND}
             -DWORK=${CMAKE_BINARY_DIR}/testwork/${T_NAME}
             -DPROGRAM=$<TARGET_FILE:${target}>
             -P ${CMAKE_SOURCE_DIR}/cmake/RunTest.cmake)
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${VANTREL_TEST_TIMEOUT})
  if(T_NAME IN_LIST VANTREL_CI_SANITIZE)
    set_tests_properties(${T_NAME} PROPERTIES LABELS sanitize)
    add_dependencies(ci-sanitize ${target})
  endif()
  if(VANTREL_SANITIZE_ENV)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${VANTREL_SANITIZE_ENV}")
  endif()
endfunction()

# vantrel_add_locale_runs(<area>... [COMMA_ONLY <area>...] [CHINESE_ONLY <area>...])
# Runs the areas' test programs again as a user's system would start them: with a decimal comma
# (de_DE) and with Traditional and Simplified Chinese as the system language. The areas after
# COMMA_ONLY run under the decimal comma only, those after CHINESE_ONLY under the two Chinese
# systems only. scripts/setup makes the locales.
function(vantrel_add_locale_runs)
  cmake_parse_arguments(L "" "" "COMMA_ONLY;CHINESE_ONLY" ${ARGN})
  foreach(area ${L_UNPARSED_ARGUMENTS} ${L_COMMA_ONLY} ${L_CHINESE_ONLY})
    set(runs locale_comma=de_DE.UTF-8 zh_TW=zh_TW.UTF-8 zh_CN=zh_CN.UTF-8)
    if(area IN_LIST L_COMMA_ONLY)
      set(runs locale_comma=de_DE.UTF-8)
    elseif(area IN_LIST L_CHINESE_ONLY)
      set(runs zh_TW=zh_TW.UTF-8 zh_CN=zh_CN.UTF-8)
    endif()
    foreach(run ${runs})
      string(REPLACE "=" ";" run ${run})
      list(GET run 0 suffix)
      list(GET run 1 locale)
      add_test(NAME ${area}_${suffix}
               COMMAND ${CMAKE_COMMAND}
                 -DWORK=${CMAKE_BINARY_DIR}/testwork/${area}_${suffix}
                 -DPROGRAM=$<TARGET_FILE:test_${area}>
                 -DDATA=${CMAKE_SOURCE_DIR}/tests/data
                 -DBIN=${VANTREL_BIN}
                 -DLOCALE=${locale}
                 -P ${CMAKE_SOURCE_DIR}/cmake/RunTest.cmake)
    endforeach()
  endforeach()
endfunction()

# vantrel_forbid_links(<target> <library>...)
# Fails the configure when the target links one of the libraries: dependencies run one way,
# platform <- bar <- subsystem libraries <- module (cmake/CheckLayout.cmake checks the includes).
function(vantrel_forbid_links target)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(library ${ARGN})
    if(library IN_LIST links OR library IN_LIST interface)
      message(FATAL_ERROR "${target} links ${library}: dependencies run platform <- bar <- "
                          "blockfolders, commandfolders, bom <- tvtavelin")
    endif()
  endforeach()
endfunction()

# Build time for a build made once from nothing, as CI's (.ci/run) is:
# -DVANTREL_DEBUG_INFO=OFF builds without debug information, which takes compiling about 40% of
# its time; -DVANTREL_PCH=ON compiles the Qt, standard library and GoogleTest headers that nearly
# every file includes once for each kind of target, and every target of that kind reuses them (a
# precompiled header serves only files built with the same flags: libraries are built -fPIC,
# programs -fPIE). Both stay off by default: a build kept up to date with ccache gains nothing from
# them. Our own headers stay out of the precompiled ones, so that changing one rebuilds only its
# users. Targets that do not use Qt Widgets (the os layer, cadreg) go without.
# CI also compiles the sources sixteen to a unit (-DCMAKE_UNITY_BUILD=ON): the headers are read once
# for sixteen files instead of once for each. Names private to a source file (anonymous namespace,
# static) must therefore differ from those of the other files of its target.
option(VANTREL_DEBUG_INFO "Build with debug information" ON)
if(NOT VANTREL_DEBUG_INFO)
  foreach(config RELWITHDEBINFO DEBUG)
    string(REGEX REPLACE "(^| )-g[0-9]*" "" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
    string(REGEX REPLACE "(^| )-g[0-9]*" "" CMAKE_C_FLAGS_${config} "${CMAKE_C_FLAGS_${config}}")
  endforeach()
endif()
option(VANTREL_PCH "Precompile the Qt and standard headers" OFF)
set(VANTREL_PCH_HEADERS
    <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <string>
    <vector>
    <QApplication> <QByteArray> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox> <QDir>
    <QFile> <QFileInfo> <QGridLayout> <QGroupBox> <QHBoxLayout> <QImage> <QLabel> <QLineEdit>
    <QList> <QMenu> <QMouseEvent> <QPainter> <QPixmap> <QPointer> <QPushButton> <QString>
    <QStringList> <QTimer> <QVBoxLayout> <QWidget>)
if(VANTREL_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vantrel-pch/empty.cpp CONTENT "// Holds the precompiled headers.\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vantrel-pch/main.cpp CONTENT "int main() { return 0; }\n")
  add_library(vantrel-pch-library STATIC ${CMAKE_BINARY_DIR}/vantrel-pch/empty.cpp)
  target_link_libraries(vantrel-pch-library PRIVATE Qt6::Widgets)
  target_precompile_headers(vantrel-pch-library PRIVATE ${VANTREL_PCH_HEADERS})
  add_executable(vantrel-pch-program ${CMAKE_BINARY_DIR}/vantrel-pch/main.cpp)
  target_link_libraries(vantrel-pch-program PRIVATE Qt6::Widgets)
  target_precompile_headers(vantrel-pch-program PRIVATE ${VANTREL_PCH_HEADERS})
  add_executable(vantrel-pch-test ${CMAKE_BINARY_DIR}/vantrel-pch/main.cpp)
  target_link_libraries(vantrel-pch-test PRIVATE Qt6::Widgets GTest::gtest)
  target_precompile_headers(vantrel-pch-test PRIVATE ${VANTREL_PCH_HEADERS} <gtest/gtest.h>)
  set_target_properties(vantrel-pch-program vantrel-pch-test PROPERTIES
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/vantrel-pch)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vantrel_precompile_headers)
endif()

# Whether the target links Qt Widgets, directly or through the libraries it links.
function(_vantrel_uses_widgets target result)
  set(queue ${target})
  set(seen)
  while(queue)
    list(POP_FRONT queue t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t STREQUAL "Qt6::Widgets")
      set(${result} ON PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${t} ${property})
      if(links)
        list(APPEND queue ${links})
      endif()
    endforeach()
  endwhile()
  set(${result} OFF PARENT_SCOPE)
endfunction()

# Gives every C++ target of the build the precompiled headers of its kind; run once at the end of
# the top-level CMakeLists.txt (deferred above), when every target exists.
function(vantrel_precompile_headers)
  set(directories ${CMAKE_SOURCE_DIR})
  set(targets)
  while(directories)
    list(POP_FRONT directories dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND directories ${sub})
    list(APPEND targets ${here})
  endwhile()
  foreach(target ${targets})
    if(target MATCHES "^vantrel-pch-")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR NOT sources MATCHES "\\.cpp")
      continue()
    endif()
    _vantrel_uses_widgets(${target} widgets)
    if(NOT widgets)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT type STREQUAL "EXECUTABLE")
      target_precompile_headers(${target} REUSE_FROM vantrel-pch-library)
    elseif("GTest::gtest" IN_LIST links OR "GTest::gtest_main" IN_LIST links)
      target_precompile_headers(${target} REUSE_FROM vantrel-pch-test)
    else()
      target_precompile_headers(${target} REUSE_FROM vantrel-pch-program)
    endif()
  endforeach()
endfunction()

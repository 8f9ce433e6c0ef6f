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
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME}
           COMMAND ${CMAKE_COMMAND}
             -DWORK=${CMAKE_BINARY_DIR}/testwork/${T_NAME}
             -DPROGRAM=$<TARGET_FILE:${target}>
             -DDATA=${CMAKE_SOURCE_DIR}/tests/data
             -DBIN=${VANTREL_BIN}
             -P ${CMAKE_SOURCE_DIR}/cmake/RunTest.cmake)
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

# Starts one test program in a fresh work folder: its own registry file, temporary folder,
# configuration and data folders, on the offscreen platform.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp ${WORK}/config ${WORK}/data)
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{CADHOST_REGISTRY} ${WORK}/registry.db)
set(ENV{TMPDIR} ${WORK}/tmp)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_DATA_HOME} ${WORK}/data)
# The program finds the build's program folder and the test data beside itself, as it does when
# started by hand (tests/support/testenvironment.cpp), so a test that reads them too early fails
# here too.
unset(ENV{VANTREL_TEST_DATA})
unset(ENV{VANTREL_BIN})
set(ENV{VANTREL_TEST_WORK} ${WORK})
set(ENV{QTWEBENGINE_CHROMIUM_FLAGS} "--no-sandbox --disable-gpu")
if(LOCALE)
  set(ENV{LANG} ${LOCALE})
  set(ENV{LC_ALL} ${LOCALE})
endif()
# A run at another scale of the screen (as QT_SCALE_FACTOR sets it), of the tests FILTER names.
if(SCALE)
  set(ENV{QT_SCALE_FACTOR} ${SCALE})
endif()
# A run on a screen of another size: the offscreen platform's configuration file that gives it.
if(SCREEN)
  set(ENV{QT_QPA_PLATFORM} "offscreen:configfile=${SCREEN}")
endif()
set(arguments)
if(FILTER)
  set(arguments --gtest_filter=${FILTER})
endif()
execute_process(COMMAND ${PROGRAM} ${arguments} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${rc}")
endif()

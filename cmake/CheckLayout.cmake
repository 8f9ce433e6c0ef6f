# Dependencies run one way: platform <- the bar's core (bar/) <- what the block folders and the
# Word Bank share (folderpanes/) <- the subsystem libraries (blockfolders/, commandfolders/,
# bom/) <- the module (tvtavelin/); the host and the other
# deliverables use neither the subsystems nor the module, and the icon editor (iconeditor/) not
# the bar either (its rooms depend one way, see iconeditor/README.md). This script fails when a file
# includes a header of a folder it may not use; the test "layout" runs it:
#   cmake -DSOURCE_DIR=<top> -P cmake/CheckLayout.cmake
# Each rule is "<folder>:<folders whose headers it may not include>". Includes are written by
# their path from the repository's top ("bar/nodes/foldernode.h") or, for the platform, from
# platform/ ("cad/editor.h"), so the folder a header belongs to begins the include's path.
set(subsystems "folderpanes blockfolders commandfolders bom tvtavelin bomwizard")
# The core's lower rooms reach only downwards (bar/README.md); the upper rooms use each other as
# the node tree and its windows are designed to.
set(upper_rooms "bar/app bar/nodes bar/dockbar bar/dialogs bar/groupdialog bar/settingpages bar/packing bar/drawing")
set(rules
  "platform/os:cad ui bar ${subsystems} host"
  "platform/ui:cad bar ${subsystems} host"
  "platform/cad:bar ${subsystems} host"
  "bar:${subsystems} host"
  "bar/base:${upper_rooms} bar/texts bar/controls bar/filedialogs"
  "bar/texts:${upper_rooms} bar/base bar/controls bar/filedialogs"
  "bar/controls:${upper_rooms} bar/filedialogs"
  "bar/filedialogs:${upper_rooms}"
  "folderpanes:blockfolders commandfolders bom tvtavelin bomwizard host"
  "blockfolders:commandfolders bom tvtavelin bomwizard host"
  "commandfolders:blockfolders bom tvtavelin bomwizard host"
  "bom:blockfolders commandfolders tvtavelin bomwizard host"
  "tvtavelin:bomwizard"
  "bomwizard:folderpanes blockfolders commandfolders bom tvtavelin host"
  "host:bar ${subsystems}"
  "codeconv:${subsystems} host"
  "setupstub:${subsystems} host"
  "iconeditor:bar ${subsystems} host"
  "iconeditor/image:iconeditor/dialogs iconeditor/paint iconeditor/files iconeditor/controls iconeditor/toolbar iconeditor/app"
  "iconeditor/dialogs:iconeditor/paint iconeditor/files iconeditor/controls iconeditor/toolbar iconeditor/app"
  "iconeditor/files:iconeditor/dialogs iconeditor/paint iconeditor/controls iconeditor/toolbar iconeditor/app"
  "iconeditor/controls:iconeditor/dialogs iconeditor/paint iconeditor/files iconeditor/toolbar iconeditor/app"
  "iconeditor/paint:iconeditor/files iconeditor/controls iconeditor/toolbar iconeditor/app"
  "iconeditor/toolbar:iconeditor/files iconeditor/app"
)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayout.cmake: SOURCE_DIR is not set")
endif()
set(violations)
foreach(rule IN LISTS rules)
  string(FIND "${rule}" ":" colon)
  string(SUBSTRING "${rule}" 0 ${colon} folder)
  math(EXPR rest "${colon} + 1")
  string(SUBSTRING "${rule}" ${rest} -1 forbidden)
  string(REPLACE " " "|" forbidden "${forbidden}")
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(${forbidden})/")
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        list(APPEND violations "  ${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Includes against the direction of dependencies "
                      "(platform <- bar <- blockfolders, commandfolders, bom <- tvtavelin):\n${text}")
endif()

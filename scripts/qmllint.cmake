# Runs qmllint over every QML document of qml/ with the module's import path and
# fails on any warning or unused import, with two exceptions:
#  - in Main.qml and its signed-in layer (shell/SignedInLayer.qml, which binds
#    the clients' signals and calls) only, the context properties the start-up
#    sequence gives the window (the client, the controllers, the store, the media
#    session, the desktop size);
#  - in the documents listed in `unbound` only, an id of the same document used
#    inside an inline component, which qmllint reports as "Unqualified access"
#    without `pragma ComponentBehavior: Bound`. Every other document carries the
#    pragma. These cannot, measured on Qt 6.4:
#      Main.qml, shell/SignedInLayer.qml, signin/SignInPanel.qml, vod/PlayerCover.qml,
#      LiveTvPlayerShell.qml, MoviePlayerShell.qml, player/PlayerRoundButton.qml:
#        an inline component of theirs is created by a Loader of another context
#        (a KeptLoader, the player overlay window, a surface host loader), which a
#        bound component refuses ("Cannot instantiate bound component outside
#        its creation context");
#      live/LiveTvPage.qml, vod/CatalogBrowser.qml: the list's footer, an inline
#        component, is no longer created ("Component is not ready").
# Besides qmllint: every Text element states `textFormat: Text.PlainText`, since
# the default (AutoText) renders a backend string that looks like HTML as markup.
# And the functions of the window and of the flows, which pages, the C++ side and
# the tests call, declare their parameters' types (a typed function is what
# QMetaObject::invokeMethod sees: a `string` takes a QString, a `var` a QVariant);
# those of the documents in `typed_results` also their result's (`: void` when none).
# LivePlayFlow.qml states its results where it returns one.
#
# NativeVideoSurfaceItem.qml is skipped: its type is registered from C++ when the
# first player needs it, so no module on disk describes it.
#
#   cmake -DQMLLINT=... -DSOURCE_DIR=<qml/> -DIMPORT_DIR=<build dir> -P scripts/qmllint.cmake

cmake_policy(VERSION 3.25)
set(context_properties apiClient livePlaybackController moviePlaybackController
    seriesPlaybackController playbackController personalStore mediaSession desktopWindowWidth desktopWindowHeight)
set(skipped NativeVideoSurfaceItem.qml)
set(typed_params Main.qml PackagesFlow.qml UpdateFlow.qml LivePersonalState.qml LivePlayFlow.qml)
set(typed_results Main.qml PackagesFlow.qml UpdateFlow.qml LivePersonalState.qml)
set(unbound Main.qml SignedInLayer.qml SignInPanel.qml PlayerCover.qml LiveTvPlayerShell.qml
    MoviePlayerShell.qml PlayerRoundButton.qml LiveTvPage.qml CatalogBrowser.qml)

file(GLOB_RECURSE docs ${SOURCE_DIR}/*.qml)
list(SORT docs)
set(failures 0)
set(checked 0)
foreach(doc IN LISTS docs)
  get_filename_component(name ${doc} NAME)
  if(name IN_LIST skipped)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  execute_process(COMMAND ${QMLLINT} -I ${IMPORT_DIR} --json - ${doc}
    OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(report STREQUAL "")
    message(SEND_ERROR "${doc}: qmllint gave no report (${rc}): ${errors}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  file(READ ${doc} text)
  if(name IN_LIST typed_params)
    # The document's own functions, at the first level of indentation.
    string(REGEX MATCHALL "\n    function [A-Za-z0-9_]+\\([^)]*\\)[^{]*{" heads "${text}")
    foreach(head IN LISTS heads)
      string(REGEX REPLACE "^\n    function ([A-Za-z0-9_]+)\\(([^)]*)\\)([^{]*){$" "\\1;\\2;\\3" parts "${head}")
      list(GET parts 0 function_name)
      list(GET parts 1 params)
      list(GET parts 2 result)
      string(REGEX MATCHALL "[^,]+" params "${params}")
      foreach(param IN LISTS params)
        if(NOT param MATCHES ":")
          message("${doc}: ${function_name}: parameter `${param}` has no type")
          math(EXPR failures "${failures} + 1")
        endif()
      endforeach()
      if(name IN_LIST typed_results AND NOT result MATCHES ":")
        message("${doc}: ${function_name}: no result type")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endif()
  string(REGEX MATCHALL "(^|[ \t:\n])Text {" text_items "${text}")
  string(REGEX MATCHALL "textFormat: Text.PlainText" plain_items "${text}")
  list(LENGTH text_items text_count)
  list(LENGTH plain_items plain_count)
  if(NOT text_count EQUAL plain_count)
    message("${doc}: ${text_count} Text elements, ${plain_count} of them plain text")
    math(EXPR failures "${failures} + 1")
  endif()
  # One list element per line, empty lines kept (file(STRINGS) drops them);
  # the characters that CMake lists treat specially are replaced first.
  string(REGEX REPLACE "[][;\\]" "_" lines "${text}")
  string(REPLACE "\n" ";" lines "${lines}")
  set(allowed)
  if(name IN_LIST unbound)
    string(REGEX MATCHALL "[ \t{;]id: *[A-Za-z_][A-Za-z0-9_]*" id_decls "${text}")
    foreach(decl IN LISTS id_decls)
      string(REGEX REPLACE ".*id: *" "" id "${decl}")
      list(APPEND allowed ${id})
    endforeach()
  elseif(NOT text MATCHES "pragma ComponentBehavior: Bound")
    message("${doc}: no `pragma ComponentBehavior: Bound` and not named as unbound")
    math(EXPR failures "${failures} + 1")
  endif()
  if(name STREQUAL "Main.qml" OR name STREQUAL "SignedInLayer.qml")
    list(APPEND allowed ${context_properties})
  endif()
  string(JSON count LENGTH "${report}" files 0 warnings)
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON type GET "${report}" files 0 warnings ${i} type)
    string(JSON message GET "${report}" files 0 warnings ${i} message)
    # Of the notes, only an unused import counts: it is dead weight at every load.
    if(type STREQUAL "info" AND NOT message MATCHES "^Unused import")
      continue()
    endif()
    # Warnings about a whole document (a failed import) carry no position.
    string(JSON line ERROR_VARIABLE no_line GET "${report}" files 0 warnings ${i} line)
    string(JSON length ERROR_VARIABLE no_length GET "${report}" files 0 warnings ${i} length)
    if(no_line)
      set(line 0)
    endif()
    set(excused FALSE)
    if(message STREQUAL "Unqualified access" AND line GREATER 0)
      math(EXPR index "${line} - 1")
      list(GET lines ${index} source)
      foreach(id IN LISTS allowed)
        string(LENGTH "${id}" id_length)
        if(id_length EQUAL length AND source MATCHES "(^|[^A-Za-z0-9_.])${id}([^A-Za-z0-9_]|$)")
          set(excused TRUE)
          break()
        endif()
      endforeach()
    endif()
    if(NOT excused)
      message("${doc}:${line}: ${message}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "qmllint: ${failures} warning(s) in ${checked} documents")
endif()
message("qmllint: ${checked} documents clean")

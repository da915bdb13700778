# The web build: Debian's emscripten (3.1.6, libc++ 13) with the libraries scripts/web builds from
# Debian's source packages. Only included under emcmake; scripts/web configures it as
#   emcmake cmake -B build/web-cmake -DCMAKE_FIND_ROOT_PATH=<prefix> -DTAPWAY_WEB_OUT=build/web ...
# (the prefix comes before emscripten's sysroot, whose SDL2 config maps to a port download) and
# builds the target tapway_web. The game's targets do not exist yet when this file is read, so
# what is set on them waits for the end of the top-level directory (tapway_web_finish below).

set(TAPWAY_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/web")
set(TAPWAY_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH
    "Where the page goes (index.html and what it loads): the folder to serve, nothing else in it")
set(TAPWAY_WEB_SAVE_DIR "/libsdl/tapway/tapway" CACHE STRING
    "Where SDL_GetPrefPath points in the browser; the page keeps it in IndexedDB")

# <coroutine> is missing from libc++ 13: a shim brings the experimental names into std.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-shim/coroutine")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The routines hand over without returning a coroutine handle (engine/api/Routine.h), so the game
# needs no wasm tail calls. Code that does return one needs this flag, and then Chrome 112,
# Firefox 121 or Safari 18.2.
option(TAPWAY_WEB_TAIL_CALLS "Build the web game with wasm tail calls" OFF)
if(TAPWAY_WEB_TAIL_CALLS)
  add_compile_options(-mtail-call)
  add_link_options(-mtail-call)
endif()

# Emscripten's OpenAL is built in; its FindOpenAL sets variables only.
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Debian's emscripten runs its JS optimiser with Debian's acorn, which a node installed from
# elsewhere does not look for; the link gets the folder whoever starts the build.
set(TAPWAY_WEB_NODE_PATH "/usr/share/nodejs")
if(DEFINED ENV{NODE_PATH})
  string(APPEND TAPWAY_WEB_NODE_PATH ":$ENV{NODE_PATH}")
endif()

function(tapway_web_finish)
  if(NOT TARGET tapway)
    message(FATAL_ERROR "Web.cmake: no target named tapway to make the page from")
  endif()

  set(out "${TAPWAY_WEB_OUT}")
  set(shell "${TAPWAY_WEB_PAGE_DIR}/shell.html")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")

  set_target_properties(tapway PROPERTIES
      CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TAPWAY_WEB_NODE_PATH}"
      OUTPUT_NAME index
      SUFFIX ".html"
      RUNTIME_OUTPUT_DIRECTORY "${out}"
      # The shell and the assets are baked into the output, so a change to either relinks.
      LINK_DEPENDS "${shell};${asset_files}")
  target_link_options(tapway PRIVATE
      "SHELL:--shell-file ${shell}"
      "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
      -lidbfs.js
      -sALLOW_MEMORY_GROWTH=1
      -sENVIRONMENT=web
      # 3.1.6 breaks the page when it minifies it.
      -sMINIFY_HTML=0
      # The page mounts the save folder before main and flushes it when it is hidden.
      "-sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency")

  # Home-screen icons, drawn from the game's art.
  set(icon_tool "${CMAKE_SOURCE_DIR}/tools/webicons.py")
  set(icons "${out}/icons/icon-192.png" "${out}/icons/icon-512.png" "${out}/icons/maskable-512.png"
            "${out}/icons/apple-touch-icon.png" "${out}/icons/favicon-32.png")
  add_custom_command(OUTPUT ${icons}
      COMMAND "${Python3_EXECUTABLE}" "${icon_tool}" --out "${out}/icons"
      DEPENDS "${icon_tool}" "${CMAKE_SOURCE_DIR}/tools/artgen/pngio.py"
              "${CMAKE_SOURCE_DIR}/assets/art/4x/character.png" "${CMAKE_SOURCE_DIR}/assets/art/4x/character.atlas"
              "${CMAKE_SOURCE_DIR}/assets/art/2x/backgrounds.png" "${CMAKE_SOURCE_DIR}/assets/art/2x/backgrounds.atlas"
      COMMENT "Drawing the web app icons"
      VERBATIM)
  add_custom_target(tapway_web_icons DEPENDS ${icons})

  # The whole page (build this target): after the link, the sizes the loading bar counts go into
  # index.html, the manifest is copied and the service worker is written with this build's files
  # and a version from their contents. It runs every time and rewrites only what changed, so an
  # edit to sw.js or the manifest costs no relink.
  add_custom_target(tapway_web ALL
      COMMAND "${CMAKE_COMMAND}" -DOUT=${out} -DPAGE=${TAPWAY_WEB_PAGE_DIR} -DSAVE_DIR=${TAPWAY_WEB_SAVE_DIR}
              -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WebStamp.cmake"
      COMMENT "Stamping the web page"
      VERBATIM)
  add_dependencies(tapway_web tapway tapway_web_icons)
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tapway_web_finish)

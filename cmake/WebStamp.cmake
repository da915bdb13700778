# Finishes the web page after the link (cmake -P, the tapway_web target of Web.cmake):
#   -DOUT=<build/web> -DPAGE=<web/> -DSAVE_DIR=<folder the page keeps in IndexedDB>
# Writes the byte sizes the loading bar counts into index.html, copies the manifest, and writes
# the service worker with this build's files and a version made from their contents, so a new
# build replaces the cached one and an unchanged build keeps it.

foreach(var OUT PAGE SAVE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebStamp.cmake: -D${var}= is missing")
  endif()
endforeach()

set(html "${OUT}/index.html")
foreach(name index.js index.wasm index.data)
  if(NOT EXISTS "${OUT}/${name}")
    message(FATAL_ERROR "WebStamp.cmake: ${OUT}/${name} is missing")
  endif()
  file(SIZE "${OUT}/${name}" size_${name})
endforeach()

set(info "{\"index.wasm\": ${size_index.wasm}, \"index.data\": ${size_index.data}, \"index.js\": ${size_index.js}, \"saveDir\": \"${SAVE_DIR}\"}")
file(READ "${html}" page)
set(open_tag "<script id=\"build-info\" type=\"application/json\">")
string(FIND "${page}" "${open_tag}" at)
if(at LESS 0)
  message(FATAL_ERROR "WebStamp.cmake: index.html has no build-info script")
endif()
string(REGEX REPLACE "(<script id=\"build-info\" type=\"application/json\">)[^<]*(</script>)"
       "\\1${info}\\2" stamped "${page}")
if(NOT stamped STREQUAL page)
  file(WRITE "${html}" "${stamped}")
endif()

file(COPY_FILE "${PAGE}/manifest.webmanifest" "${OUT}/manifest.webmanifest" ONLY_IF_DIFFERENT)

file(GLOB icons RELATIVE "${OUT}" "${OUT}/icons/*.png")
list(SORT icons)
set(files index.html index.js index.wasm index.data manifest.webmanifest ${icons})
set(digests "")
foreach(name IN LISTS files)
  file(SHA256 "${OUT}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)

set(list "")
foreach(name IN LISTS files)
  string(APPEND list "  '${name}',\n")
endforeach()
file(READ "${PAGE}/sw.js" worker)
string(REPLACE "'__TAPWAY_VERSION__'" "'${version}'" worker "${worker}")
string(REPLACE "  /* __TAPWAY_FILES__ */\n" "${list}" worker "${worker}")
set(old_worker "")
if(EXISTS "${OUT}/sw.js")
  file(READ "${OUT}/sw.js" old_worker)
endif()
if(NOT worker STREQUAL old_worker)
  file(WRITE "${OUT}/sw.js" "${worker}")
endif()
message(STATUS "web page: build ${version}, wasm ${size_index.wasm} B, data ${size_index.data} B, js ${size_index.js} B")

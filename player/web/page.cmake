# The page: lumora.js and lumora.wasm, our own index.html, page.js and the page's host app, host.js, and
# the asset pack in parts with the playthrough scripts (package.mjs: the parts, the service worker, the
# compressed copies). The pack is the one a desktop build generated (LUMORA_WEB_ASSETS), split as that
# build's `lumora-assets packs` says (LUMORA_WEB_PARTS); Workbox comes from npm (LUMORA_WEB_NODE_MODULES).
set(LUMORA_WEB_ASSETS "" CACHE PATH "The generated asset pack the page loads (a desktop build's build/assets)")
set(LUMORA_WEB_PARTS "" CACHE FILEPATH "How that pack splits into parts (lumora-assets packs)")
set(LUMORA_WEB_NODE_MODULES "" CACHE PATH "Where npm installed player/web/package.json (Workbox)")
if(NOT IS_DIRECTORY "${LUMORA_WEB_ASSETS}" OR NOT EXISTS "${LUMORA_WEB_PARTS}"
   OR NOT IS_DIRECTORY "${LUMORA_WEB_NODE_MODULES}/workbox-sw")
  message(FATAL_ERROR "LUMORA_WEB_ASSETS, LUMORA_WEB_PARTS and LUMORA_WEB_NODE_MODULES must name a generated "
                      "asset pack, its parts and Workbox's npm folder (scripts/web-build sets them)")
endif()
set(page ${CMAKE_BINARY_DIR}/web)
set(playthroughs ${CMAKE_SOURCE_DIR}/tests/playthroughs)
set_target_properties(lumora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} SUFFIX .js)
# The player's loops wait for the browser's frames (asyncify); no threads, so no special server headers.
target_link_options(lumora PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=ccall,addRunDependency,removeRunDependency,FS_createPath,FS_createDataFile
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sFORCE_FILESYSTEM -lidbfs.js -sENVIRONMENT=web)
# The page's own files, copied whenever they change (not only when the game is linked again).
set(page_files host.js page.js)
list(TRANSFORM page_files PREPEND ${page}/ OUTPUT_VARIABLE page_copies)
list(TRANSFORM page_files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
add_custom_command(OUTPUT ${page_copies} COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${page} DEPENDS ${page_files})
file(GLOB_RECURSE pack_files CONFIGURE_DEPENDS ${LUMORA_WEB_ASSETS}/* ${playthroughs}/*)
set(web ${CMAKE_CURRENT_LIST_DIR})
add_custom_command(OUTPUT ${page}/index.html ${page}/sw.js
  COMMAND node ${web}/package.mjs --page ${page} --source ${web} --assets ${LUMORA_WEB_ASSETS}
          --parts ${LUMORA_WEB_PARTS} --scripts ${playthroughs} --workbox ${LUMORA_WEB_NODE_MODULES}
          --file-packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py
  DEPENDS lumora ${page_copies} ${web}/package.mjs ${web}/index.html ${web}/sw.js ${web}/manifest.webmanifest
          ${web}/icon.svg ${LUMORA_WEB_PARTS} ${pack_files})
add_custom_target(lumora_page ALL DEPENDS ${page}/index.html ${page}/sw.js)

# The page: lumora.js and lumora.wasm, the pack and the playthrough scripts preloaded as lumora.data, and
# our own index.html, page.js and the page's host app, host.js. The pack is the one a desktop build generated (LUMORA_WEB_ASSETS).
set(LUMORA_WEB_ASSETS "" CACHE PATH "The generated asset pack the page preloads (a desktop build's build/assets)")
if(NOT IS_DIRECTORY "${LUMORA_WEB_ASSETS}")
  message(FATAL_ERROR "LUMORA_WEB_ASSETS must name a generated asset pack (a desktop build's build/assets)")
endif()
set(page ${CMAKE_BINARY_DIR}/web)
set(playthroughs ${CMAKE_SOURCE_DIR}/tests/playthroughs)
set_target_properties(lumora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} SUFFIX .js)
# The player's loops wait for the browser's frames (asyncify); no threads, so no special server headers.
target_link_options(lumora PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=ccall -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sFORCE_FILESYSTEM -lidbfs.js -sENVIRONMENT=web
  "SHELL:--preload-file ${LUMORA_WEB_ASSETS}@/assets" "SHELL:--preload-file ${playthroughs}@/scripts")
# The page's own files, copied whenever they change (not only when the game is linked again).
set(page_files index.html host.js page.js)
list(TRANSFORM page_files PREPEND ${page}/ OUTPUT_VARIABLE page_copies)
list(TRANSFORM page_files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
add_custom_command(OUTPUT ${page_copies} COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${page} DEPENDS ${page_files})
add_custom_target(lumora_page ALL DEPENDS ${page_copies})

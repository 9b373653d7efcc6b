# The page: lumora.js and lumora.wasm, the pack and the playthrough scripts preloaded as lumora.data, and
# our own index.html. The pack is the one a desktop build generated (LUMORA_WEB_ASSETS).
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
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sFORCE_FILESYSTEM -lidbfs.js -sENVIRONMENT=web
  "SHELL:--preload-file ${LUMORA_WEB_ASSETS}@/assets" "SHELL:--preload-file ${playthroughs}@/scripts")
add_custom_command(TARGET lumora POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/index.html ${CMAKE_CURRENT_LIST_DIR}/page.js ${page})

# Many photos in one make-up visit take no more memory than two: the player's peak memory (as
# lumora_run_stats reports it) over forty photos, one every 1.5 s (each while the last one is still on its
# 2.2 s way out, never more than two at a time; each drawn), stays within 10 MiB of its peak over two.
#   cmake -DPLAYER=... -DRUN_STATS=... -DWORK=... -P photo_memory.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(peak photos out)
  set(script "until log \"i am called onCloseReturn\" 10\nwait 0.5\ntap @btn_0\nwait 0.2\ntap @thumb_0_0\nwait 1\n")
  foreach(i RANGE 1 ${photos})
    # A shot draws the frame, with the photo presented, as a window does each frame.
    string(APPEND script "tap @capture\nframes 3\nshot ${WORK}/shot.png\nwait 1.4\n")
  endforeach()
  string(APPEND script "wait 3\n")
  file(WRITE ${WORK}/photos-${photos}.script "${script}")
  execute_process(COMMAND ${RUN_STATS} ${PLAYER} --headless --data-dir ${WORK}/data-${photos}
                          --start GamePlaySceneMakeUp --script ${WORK}/photos-${photos}.script --trace /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE stats ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the run of ${photos} photos failed (${status}):\n${stats}${errors}")
  endif()
  file(GLOB copies ${WORK}/data-${photos}/gallery/*.png)
  if(copies STREQUAL "")
    message(FATAL_ERROR "the run of ${photos} photos saved none:\n${stats}${errors}")
  endif()
  string(REGEX MATCH "peak_rss_mib=([0-9.]+)" found "${stats}")
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
peak(2 two)
peak(40 forty)
file(REMOVE_RECURSE ${WORK})
message("peak memory: ${two} MiB with 2 photos, ${forty} MiB with 40")
# The figures have two decimals: compared in hundredths of a MiB.
string(REPLACE "." "" two_h "${two}")
string(REPLACE "." "" forty_h "${forty}")
math(EXPR grown "${forty_h} - ${two_h}")
if(grown GREATER 1000)
  message(FATAL_ERROR "forty photos took ${grown} hundredths of a MiB more than two (at most 10 MiB)")
endif()

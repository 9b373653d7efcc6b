# The generator places a label where nothing covers it: a box with a child over its middle carries its
# label along an edge, and the checker finds no overlap in the pack; three boxes stacked over a fourth's
# whole face leave it no place, which the checker reports.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src/scenes)
file(WRITE ${WORK}/src/pack.json [=[{"pictures": []}]=])
function(generate)
  execute_process(COMMAND ${GENERATOR} ${WORK}/src ${WORK}/out ${WORK}/cache --jobs 2
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${out}${err}")
  endif()
endfunction()
function(check expected_status expected)
  execute_process(COMMAND ${CHECKER} labels ${WORK}/out RESULT_VARIABLE status OUTPUT_VARIABLE out)
  string(FIND "${out}" "${expected}" at)
  if(NOT status EQUAL ${expected_status} OR at EQUAL -1)
    message(FATAL_ERROR "expected '${expected}' (status ${expected_status}), got ${status}: ${out}")
  endif()
endfunction()

file(WRITE ${WORK}/src/scenes/s.csb.json [=[
{"format": "lumora-scene/1", "root": {"size": [960, 640], "children": [
  {"name": "board", "kind": "sprite", "picture": "board.png", "size": [300, 140], "position": [480, 320]},
  {"name": "sticker", "kind": "sprite", "picture": "sticker.png", "size": [200, 40], "position": [480, 320], "z": 1}]}}
]=])
generate()
check(0 "no overlap")
file(READ ${WORK}/out/labels.json index)
string(REGEX MATCH "\"board.png\": {[ \n]*\"box\": \\[[ \n]*[0-9.]+,[ \n]*([0-9.]+)," found "${index}")
if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 LESS 90)
  message(FATAL_ERROR "the board's label is not along its bottom edge: ${index}")
endif()

file(WRITE ${WORK}/src/scenes/s.csb.json [=[
{"format": "lumora-scene/1", "root": {"size": [960, 640], "children": [
  {"name": "board", "kind": "sprite", "picture": "board.png", "size": [300, 140], "position": [480, 320]},
  {"name": "top", "kind": "sprite", "picture": "top.png", "size": [300, 50], "position": [480, 365], "z": 1},
  {"name": "middle", "kind": "sprite", "picture": "middle.png", "size": [300, 50], "position": [480, 320], "z": 1},
  {"name": "bottom", "kind": "sprite", "picture": "bottom.png", "size": [300, 50], "position": [480, 275], "z": 1}]}}
]=])
generate()
check(1 "s.csb: the label 'board' (board) is under the picture of")
file(REMOVE_RECURSE ${WORK})

# Labels are read at 14 px or more: a label that cannot fit its picture at that size is left out and
# reported, a tall narrow picture carries its label up its height, and a picture a scene file shows takes
# the label pack.json gives it (at the node's size).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src/scenes)
file(WRITE ${WORK}/src/pack.json [=[
{"pictures": [
  {"file": "tiny.png", "size": [40, 20], "label": "much too long a label"},
  {"file": "pencil.png", "size": [18, 120], "label": "pencil"},
  {"file": "question.png", "label": "Leave the game?"}
]}
]=])
file(WRITE ${WORK}/src/scenes/s.csb.json [=[
{"format": "lumora-scene/1", "root": {"children": [
  {"name": "Sprite_1", "kind": "sprite", "picture": "question.png", "size": [300, 60]},
  {"name": "soundButton", "kind": "sprite", "picture": "sound.png", "size": [64, 64]}]}}
]=])
execute_process(COMMAND ${GENERATOR} ${WORK}/src ${WORK}/out ${WORK}/cache --jobs 2
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${out}${err}")
endif()
set(note "tiny.png: label 'much too long a label' does not fit 40 x 20 at 14 px; it is left out")
string(FIND "${err}" "${note}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected the note '${note}', got: ${err}")
endif()
foreach(fits pencil.png question.png sound.png)
  string(FIND "${err}" "${fits}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${fits} should carry its label: ${err}")
  endif()
endforeach()
# The question is drawn at its node's size.
file(READ ${WORK}/out/question.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000012c0000003c")
  message(FATAL_ERROR "question.png should be 300 x 60, its header says ${size}")
endif()
file(REMOVE_RECURSE ${WORK})

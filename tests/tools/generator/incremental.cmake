# Generates a tiny pack twice and after one change, and expects the generator to remake only what the
# change concerns: the scene file, the one picture whose size changed and the index of the labels.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src/scenes)
file(WRITE ${WORK}/src/pack.json [=[
{"pictures": [{"file": "a.png", "size": [20, 20]}], "sounds": [{"file": "beep.mp3", "tone": 440, "seconds": 0.1}]}
]=])
function(write_scene size)
  file(WRITE ${WORK}/src/scenes/s.csb.json "{\"format\": \"lumora-scene/1\", \"root\": {\"children\": [
    {\"name\": \"one\", \"kind\": \"sprite\", \"picture\": \"one.png\", \"size\": [${size}, 30]},
    {\"name\": \"two\", \"kind\": \"sprite\", \"picture\": \"two.png\", \"size\": [40, 30]}]}}")
endfunction()

function(generate expected)
  execute_process(COMMAND ${GENERATOR} ${WORK}/src ${WORK}/out ${WORK}/cache --jobs 2
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${out}${err}")
  endif()
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected '${expected}', got: ${out}")
  endif()
endfunction()

write_scene(30)
generate("6 files in the pack, 6 made")
generate("6 files in the pack, 0 made")
write_scene(50)
generate("6 files in the pack, 3 made")
foreach(f a.png beep.mp3 s.csb one.png two.png labels.json)
  if(NOT EXISTS ${WORK}/out/${f})
    message(FATAL_ERROR "${f} was not generated")
  endif()
endforeach()
file(REMOVE ${WORK}/out/two.png)
generate("6 files in the pack, 1 made")
file(REMOVE_RECURSE ${WORK})

# A small tree under the project's own layer table: one include runs up, one reaches into another
# activity, one folder has no row, two backends include each other (which the table lets each do), one
# include runs down. The check must fail naming the first four and only them.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/ARCHITECTURE.md DESTINATION ${WORK})
file(WRITE ${WORK}/game/app/Registry.h "#pragma once\n")
file(WRITE ${WORK}/game/base/Up.cpp "#include \"base/Down.h\"\n#include \"app/Registry.h\"\n")
file(WRITE ${WORK}/game/base/Down.h "#pragma once\n")
file(WRITE ${WORK}/game/activities/spa/Spa.h "#pragma once\n")
file(WRITE ${WORK}/game/activities/cake/Cake.cpp "#include \"activities/spa/Spa.h\"\n#include <vector>\n")
file(WRITE ${WORK}/game/frontend/Hub.cpp "#include \"base/Down.h\"\n#include \"catalog/Missing.h\"\n")
file(WRITE ${WORK}/game/unlisted/Thing.h "#pragma once\n")
file(WRITE ${WORK}/runtime/backends/desktop/Window.h "#pragma once\n#include \"web/Canvas.h\"\n")
file(WRITE ${WORK}/runtime/backends/web/Canvas.h "#pragma once\n#include \"desktop/Window.h\"\n")
execute_process(COMMAND ${PYTHON} ${SOURCE}/scripts/check-layers --root ${WORK} RESULT_VARIABLE status
                OUTPUT_VARIABLE out)
file(REMOVE_RECURSE ${WORK})
if(NOT status EQUAL 1)
  message(FATAL_ERROR "check-layers exited with ${status} on a tree with upward includes:\n${out}")
endif()
foreach(line "game/base/Up.cpp:2: includes app/Registry.h, but game/base may not use game/app"
             "game/activities/cake/Cake.cpp:1: includes activities/spa/Spa.h, but game/activities/cake may not use game/activities/spa"
             "game/unlisted/Thing.h: no row of the layer table covers game/unlisted"
             "include cycle between runtime/backends/desktop, runtime/backends/web: runtime/backends/desktop -> runtime/backends/web (runtime/backends/desktop/Window.h:2)")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check-layers did not report '${line}':\n${out}")
  endif()
endforeach()
foreach(clean "game/frontend" "Up.cpp:1")
  string(FIND "${out}" "${clean}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "check-layers reported an include that runs down ('${clean}'):\n${out}")
  endif()
endforeach()

# Compiles and links small module sources as the module is built and checks
# which of them the build refuses, and why.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the command; FAILS says whether it must fail, and then its output
# must hold each of the texts that follow.
function(expect name fails)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
                  WORKING_DIRECTORY ${WORK})
  if(fails AND rc EQUAL 0)
    message(FATAL_ERROR "${name}: the build accepted it")
  elseif(NOT fails AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: the build refused it:\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

function(expect_text name pattern)
  if(NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: the message does not say ${pattern}:\n${output}")
  endif()
endfunction()

set(compile ${CXX} -std=c++17 -fPIC -I${MODULE_INCLUDE} -c)

# An emulator header is not found from a module source; a host header is.
file(WRITE ${WORK}/host_header.cpp "#include \"host/ads.h\"\nint probe() { return RTNORM; }\n")
file(WRITE ${WORK}/emulator_header.cpp "#include \"host/ads.h\"\n#include \"emulator/core/session.h\"\n")
expect("host header" FALSE ${compile} host_header.cpp -o host_header.o)
expect("emulator header" TRUE ${compile} emulator_header.cpp -o emulator_header.o)
expect_text("emulator header" "emulator_header.cpp")
# Not found at all, rather than failing inside.
expect_text("emulator header" "emulator/core/session.h'?:? (No such file|file not found)")

# A function of the emulator that is not the host's: one the host program
# holds, in the emulator's own namespace.
execute_process(COMMAND ${NM} --defined-only ${HOST_ARCHIVE} OUTPUT_VARIABLE symbols)
string(REGEX MATCH "[0-9a-f]+ T (_ZN5nbemu[A-Za-z0-9_]+)" found "${symbols}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "no function of the emulator found in ${HOST_ARCHIVE}")
endif()
set(internal ${CMAKE_MATCH_1})
message(STATUS "an internal function: ${internal}")

# Linked as a module is checked: against the host API library, nothing left
# undefined. A host function links; the emulator's does not.
set(link ${CXX} -shared -o probe.so -Wl,--no-undefined)
file(WRITE ${WORK}/host_call.cpp
  "#include \"host/ads.h\"\nextern \"C\" int probe() { return ads_retnil(); }\n")
file(WRITE ${WORK}/internal_call.cpp
  "extern \"C\" void internal() __asm__(\"${internal}\");\nextern \"C\" void probe() { internal(); }\n")
expect("host call" FALSE ${compile} host_call.cpp -o host_call.o)
expect("host call" FALSE ${link} host_call.o ${HOST_API})
expect("internal call" FALSE ${compile} internal_call.cpp -o internal_call.o)
expect("internal call" TRUE ${link} internal_call.o ${HOST_API})
expect_text("internal call" "internal_call")
expect_text("internal call" "undefined reference")

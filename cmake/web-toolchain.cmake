# The browser build: Debian's emscripten (emcc 3.1.6, clang 14, libc++ 14), without its ports, which
# would download code. Header-only libraries come from Debian through a staged include folder.
set(VANTOR_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where emscripten is installed")
include(${VANTOR_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# Nested routines hand over through the routine runner here (no symmetric transfer is compiled),
# so the module needs no tail calls (-mtail-call) and runs in browsers without them.
# libc++ 14 has only <experimental/coroutine>, which clang 14 marks as deprecated.
# The engine reports failures with exceptions, which emcc ignores unless asked to catch them.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# nlohmann-json, CLI11 and stb from /usr/include, without the rest of the host's headers.
set(VANTOR_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include CACHE PATH "Staged host headers")
foreach(dir nlohmann CLI stb)
  if(NOT EXISTS ${VANTOR_WEB_HOST_INCLUDE}/${dir} AND EXISTS /usr/include/${dir})
    file(MAKE_DIRECTORY ${VANTOR_WEB_HOST_INCLUDE})
    file(CREATE_LINK /usr/include/${dir} ${VANTOR_WEB_HOST_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/web/nlohmann_json CACHE PATH "")
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/web/CLI11 CACHE PATH "")

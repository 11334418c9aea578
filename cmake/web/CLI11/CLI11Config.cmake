# CLI11 for the browser build: Debian's headers from the staged include folder.
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VANTOR_WEB_HOST_INCLUDE})
endif()
set(CLI11_VERSION 2.1.2)

# nlohmann-json for the browser build: Debian's headers from the staged include folder.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VANTOR_WEB_HOST_INCLUDE})
endif()
set(nlohmann_json_VERSION 3.11.2)

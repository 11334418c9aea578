# The browser tests against vantor-services: the fetch transport's test module and its page.
add_executable(vantor_web_services_fetch services_fetch.cpp)
target_link_libraries(vantor_web_services_fetch PRIVATE vantor_engine_fetch)
set_target_properties(vantor_web_services_fetch PROPERTIES OUTPUT_NAME services_fetch SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${VANTOR_WEB_TEST_BUNDLE})
target_link_options(vantor_web_services_fetch PRIVATE "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free,_vantor_fetch_send,_vantor_fetch_result"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8" "SHELL:-s ALLOW_MEMORY_GROWTH=1")
add_custom_command(OUTPUT ${VANTOR_WEB_TEST_BUNDLE}/services_fetch.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/services_fetch.html ${VANTOR_WEB_TEST_BUNDLE}/services_fetch.html
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/services_fetch.html)
add_custom_target(vantor_web_services_pages ALL DEPENDS ${VANTOR_WEB_TEST_BUNDLE}/services_fetch.html)

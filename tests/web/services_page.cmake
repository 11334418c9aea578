# Writes OUTPUT: the example hosting page (PAGE) with the fragment FRAGMENT at the end of its head.
# Run as cmake -DPAGE=... -DFRAGMENT=... -DOUTPUT=... -P services_page.cmake
file(READ ${PAGE} page)
file(READ ${FRAGMENT} fragment)
string(FIND "${page}" "</head>" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no </head>")
endif()
string(REPLACE "</head>" "${fragment}</head>" page "${page}")
file(WRITE ${OUTPUT} "${page}")

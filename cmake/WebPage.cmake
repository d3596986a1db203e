# The game as a page: build/web/penstroke.html with its .js, .wasm and .data (the resources, preloaded
# into /resources). The page glue lives in web/.
set(web_glue "${CMAKE_CURRENT_SOURCE_DIR}/web")
set_target_properties(penstroke PROPERTIES SUFFIX ".html")
target_link_options(penstroke PRIVATE
  "--shell-file=${web_glue}/shell.html"
  "--pre-js=${web_glue}/pre.js"
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/resources@/resources"
  -lidbfs.js
  -sFETCH=1
  -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=ccall"
  # SDL's sound calls these; read from a file, as their names start with a dollar sign.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_glue}/library-functions.json")
set_property(TARGET penstroke APPEND PROPERTY LINK_DEPENDS "${web_glue}/shell.html" "${web_glue}/pre.js")

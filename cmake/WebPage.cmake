# The game as a page: build/web/penstroke.html with its .js, .wasm and .data (the resources the first
# frame needs, preloaded into /resources), the level pictures in a package of their own that the page
# loads after its first frame, the install files, the service worker, and compressed copies of each
# (web/finish-page.py). The page glue lives in web/.
set(web_glue "${CMAKE_CURRENT_SOURCE_DIR}/web")
set(web_resources "${CMAKE_CURRENT_SOURCE_DIR}/resources")
set_target_properties(penstroke PROPERTIES SUFFIX ".html")
target_link_options(penstroke PRIVATE
  "--shell-file=${web_glue}/shell.html"
  "--pre-js=${web_glue}/pre.js"
  "--preload-file=${web_resources}@/resources"
  # web/finish-page.py packs these for after the first frame.
  "SHELL:--exclude-file ${web_resources}/Levels/Figures"
  "SHELL:--exclude-file ${web_resources}/Levels/Groups"
  -lidbfs.js
  -sFETCH=1
  -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  # The smaller allocator: the game allocates little once a level is open.
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=ccall"
  # SDL's sound calls these; read from a file, as their names start with a dollar sign.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_glue}/library-functions.json")
set(web_page_inputs shell.html pre.js finish-page.py service-worker.js manifest.webmanifest
    icons/icon-192.png icons/icon-512.png icons/icon-maskable-512.png icons/apple-touch-icon-180.png)
list(TRANSFORM web_page_inputs PREPEND "${web_glue}/")
# A changed, added or removed resource packs the page anew.
file(GLOB_RECURSE web_resource_files CONFIGURE_DEPENDS "${web_resources}/*")
set_property(TARGET penstroke APPEND PROPERTY LINK_DEPENDS ${web_page_inputs} ${web_resource_files})
add_custom_command(TARGET penstroke POST_BUILD
  COMMAND python3 "${web_glue}/finish-page.py" "${CMAKE_BINARY_DIR}" "${web_resources}" "${web_glue}"
  VERBATIM)

# The browser build's programs: the page (twinform.html with its .js, .wasm and .data), the same game for node
# (headless runs and replays on the real file system), and the cipher for node.

set(web_common_link
  "SHELL:-sALLOW_MEMORY_GROWTH=1" "SHELL:-sINITIAL_MEMORY=134217728" "SHELL:-sTOTAL_STACK=1048576"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','cwrap','UTF8ToString']")

# The page: the content folder and the fonts go into twinform.data, settings onto IndexedDB.
set(font_dir /usr/share/fonts/truetype/dejavu)
set_target_properties(twinform PROPERTIES SUFFIX ".html")
target_compile_definitions(twinform PRIVATE TWINFORM_BROWSER_PAGE)
target_link_options(twinform PRIVATE ${web_common_link}
  "SHELL:-sENVIRONMENT=web" "SHELL:-sMINIFY_HTML=0" "SHELL:-lidbfs.js" "SHELL:-sFORCE_FILESYSTEM=1"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/README.md")
set_property(TARGET twinform APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)

# The page's own files beside it.
add_custom_command(TARGET twinform POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/icon.svg
          ${CMAKE_SOURCE_DIR}/web/page.js $<TARGET_FILE_DIR:twinform>/)

add_executable(twinform-node src/app/main.cpp)
tf_link_layers(twinform-node)
# node reads the machine's files directly and must compile the wasm before main() runs.
target_link_options(twinform-node PRIVATE ${web_common_link}
  "SHELL:-sENVIRONMENT=node" "SHELL:-sNODERAWFS=1" "SHELL:-sWASM_ASYNC_COMPILATION=0" "SHELL:-sEXIT_RUNTIME=1")

if(TARGET twinform-cipher)
  target_link_options(twinform-cipher PRIVATE ${web_common_link}
    "SHELL:-sENVIRONMENT=node" "SHELL:-sNODERAWFS=1" "SHELL:-sWASM_ASYNC_COMPILATION=0" "SHELL:-sEXIT_RUNTIME=1")
endif()

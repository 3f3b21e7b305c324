# The libraries of the browser build, under the target names the desktop build gets from find_package.
# TWINFORM_WEB_PREFIX holds what tools/web/third-party.sh built with emscripten from Debian's sources, and copies
# of the header-only libraries: the browser build never reads /usr/include.
set(TWINFORM_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-cache/prefix" CACHE PATH "Libraries built for the browser")
set(web_inc "${TWINFORM_WEB_PREFIX}/include")
set(web_lib "${TWINFORM_WEB_PREFIX}/lib")
if(NOT EXISTS "${web_lib}/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${TWINFORM_WEB_PREFIX}: run tools/web/third-party.sh build/web-cache (./go web does)")
endif()

function(tf_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_LIBS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARG_LIBS})
  endif()
  if(ARG_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ARG_INCLUDES})
  endif()
  if(ARG_DEFINES)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${ARG_DEFINES})
  endif()
  if(ARG_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${ARG_OPTIONS})
  endif()
endfunction()

tf_web_library(SQLite::SQLite3 LIBS "${web_lib}/libsqlite3.a" INCLUDES "${web_inc}")
tf_web_library(pugixml::pugixml LIBS "${web_lib}/libpugixml.a" INCLUDES "${web_inc}")
tf_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_inc}")
tf_web_library(fmt::fmt INCLUDES "${web_inc}" DEFINES FMT_HEADER_ONLY)
tf_web_library(PkgConfig::STB INCLUDES "${web_inc}/stb")
tf_web_library(SDL2::SDL2 LIBS "${web_lib}/libSDL2.a" INCLUDES "${web_inc}/SDL2"
  # SDL 2.26 with emscripten 3.1.6 calls these library functions without asking for them.
  OPTIONS "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web-library-funcs.json")
# WebGL 2 through emscripten's GLES 3 headers.
tf_web_library(OpenGL::GL OPTIONS "SHELL:-sMAX_WEBGL_VERSION=2" "SHELL:-sMIN_WEBGL_VERSION=2")
# No threads in the page (they would need cross-origin isolation), no libcurl or OpenSSL: the sources under
# browser/ stand in for them.
tf_web_library(Threads::Threads)
tf_web_library(CURL::libcurl OPTIONS "SHELL:-sFETCH=1")
tf_web_library(OpenSSL::Crypto)

# libc++ 13 has coroutines only as <experimental/coroutine>.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-compat")
# The game's code throws and catches (scene loading, documents).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

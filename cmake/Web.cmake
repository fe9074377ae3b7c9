# The browser build, configured through emscripten's toolchain (tools/web does it).
#
# Nothing here goes through find_package: the system's CMake config files put /usr/include
# ahead of emscripten's own libc headers. The header-only libraries (nlohmann-json, glm,
# CLI11) are reached through a folder that holds only them; SQLite is compiled from its
# amalgamation (tools/fetch-sqlite). Two programs come out: treadfire.js for the page and
# treadfire_node.js, the same game under Node with the real file system, for headless runs.
set(TREADFIRE_TESTS OFF)
set(TREADFIRE_BENCH OFF)

# The game throws and catches (content errors, pool errors, the command line); wasm's own
# exceptions are the smallest and fastest of emscripten's choices.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fwasm-exceptions>)
add_link_options(-fwasm-exceptions)
# 128-bit SIMD, as x86-64 and ARM builds have: the vector and matrix code runs about 15 %
# faster. Lanes round exactly as scalar code does (no fused multiply-add), so runs stay the
# same as natively. Every current browser has it (Safari since 16.4).
add_compile_options(-msimd128)
add_link_options(-msimd128)
# Bulk memory: memcpy, memmove and memset become single instructions. Without it every copy
# of 512 bytes or more (a mesh's vertices, a string of content) is a call out to JavaScript.
# Every current browser has it (Safari since 15).
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)

set(TF_WEB_HEADERS ${CMAKE_BINARY_DIR}/headers)
file(MAKE_DIRECTORY ${TF_WEB_HEADERS})
foreach(lib nlohmann glm CLI)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run tools/deps build")
  endif()
  if(NOT EXISTS ${TF_WEB_HEADERS}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${TF_WEB_HEADERS}/${lib} SYMBOLIC)
  endif()
endforeach()
add_library(tf_web_headers INTERFACE)
target_include_directories(tf_web_headers SYSTEM INTERFACE ${TF_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS tf_web_headers)
add_library(glm::glm ALIAS tf_web_headers)
add_library(CLI11::CLI11 ALIAS tf_web_headers)

set(TREADFIRE_SQLITE_DIR "${CMAKE_SOURCE_DIR}/build/deps/sqlite3" CACHE PATH
    "Folder holding the SQLite amalgamation (sqlite3.c, sqlite3.h); tools/fetch-sqlite fills it")
if(NOT EXISTS ${TREADFIRE_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "No sqlite3.c in ${TREADFIRE_SQLITE_DIR}: run tools/fetch-sqlite")
endif()
add_library(tf_sqlite3 STATIC ${TREADFIRE_SQLITE_DIR}/sqlite3.c)
target_include_directories(tf_sqlite3 SYSTEM PUBLIC ${TREADFIRE_SQLITE_DIR})
# One thread, no extensions to load; what is left out makes the wasm smaller (only options
# that leave the amalgamation's parser as it is: the save needs none of these).
target_compile_definitions(tf_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE SQLITE_DQS=0
  SQLITE_MAX_EXPR_DEPTH=0 SQLITE_OMIT_PROGRESS_CALLBACK SQLITE_OMIT_JSON SQLITE_OMIT_UTF16
  SQLITE_OMIT_COMPLETE SQLITE_OMIT_DECLTYPE SQLITE_OMIT_GET_TABLE SQLITE_OMIT_TCL_VARIABLE
  SQLITE_OMIT_INCRBLOB SQLITE_OMIT_COMPILEOPTION_DIAGS SQLITE_OMIT_DATETIME_FUNCS
  SQLITE_OMIT_INTROSPECTION_PRAGMAS SQLITE_OMIT_AUTHORIZATION SQLITE_OMIT_TRACE SQLITE_UNTESTABLE)
add_library(SQLite::SQLite3 ALIAS tf_sqlite3)

# The browser's backends: the GLES 2 renderer and UI painter run on WebGL 1 as they are;
# the window, touch, page visibility and links come from html5.h (src/platform/backends/web).
function(TreadfireWebBackends target)
  file(GLOB gl_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/glfw_gles/*.cpp)
  list(FILTER gl_sources EXCLUDE REGEX "/(GlfwWindow|UrlOpener|DriverLeaks)\\.cpp$")
  file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/web/*.cpp)
  target_sources(${target} PRIVATE ${gl_sources} ${web_sources}
    ${CMAKE_SOURCE_DIR}/src/platform/backends/openal/AlOutput.cpp)
  target_compile_definitions(${target} PUBLIC TREADFIRE_HAS_WINDOW=1)
endfunction()

# treadfire.js (+ .wasm, .data) for the page in web/, and treadfire_node.js for Node.
function(TreadfireWebExecutables target app_sources)
  set(site ${CMAKE_BINARY_DIR}/content-site)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  file(GLOB_RECURSE string_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
  # The content the page preloads: as in content/, with the fonts cut to the characters the
  # game can show.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/content-site.stamp
    COMMAND ${CMAKE_SOURCE_DIR}/tools/web-content ${CMAKE_SOURCE_DIR} ${site}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/content-site.stamp
    DEPENDS ${content_files} ${string_sources} ${CMAKE_SOURCE_DIR}/tools/web-content
            ${CMAKE_SOURCE_DIR}/tools/subset-fonts
    COMMENT "Content for the page, fonts subset"
    VERBATIM)
  add_custom_target(treadfire_web_content DEPENDS ${CMAKE_BINARY_DIR}/content-site.stamp)
  add_dependencies(${target} treadfire_web_content)

  set(common -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    LINK_DEPENDS ${CMAKE_BINARY_DIR}/content-site.stamp)
  target_link_options(${target} PRIVATE ${common} -sENVIRONMENT=web -lopenal -lGL -lidbfs.js
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    "SHELL:--preload-file ${site}@/content"
    "-sEXPORTED_FUNCTIONS=_main,_TreadfireDebugState,_TreadfireBackKey"
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS,addRunDependency,removeRunDependency")

  add_executable(treadfire_node ${app_sources})
  target_compile_options(treadfire_node PRIVATE ${TF_WARNINGS})
  target_include_directories(treadfire_node PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(treadfire_node PRIVATE treadfire_game treadfire_backends CLI11::CLI11)
  set_target_properties(treadfire_node PROPERTIES SUFFIX ".js")
  # Compiled at load, not streamed: Node's fetch cannot read a file path.
  target_link_options(treadfire_node PRIVATE ${common} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0
    -lopenal -lGL)
endfunction()

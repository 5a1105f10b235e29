# The browser build. Emscripten has none of the desktop's native libraries, so only the
# folders that need none are built, against the header-only libraries of the machine (JSON,
# fmt in its header-only form, fast_float), linked through a folder that holds just those:
# the rest of /usr/include is the host's C library and must not be seen.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "SNACK_WEB needs the Emscripten toolchain: configure with emcmake cmake")
endif()

set(SNACK_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${SNACK_WEB_INCLUDE})
foreach(header_dir nlohmann fmt fast_float CLI)
  find_path(${header_dir}_ROOT ${header_dir} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  if(NOT EXISTS ${SNACK_WEB_INCLUDE}/${header_dir})
    file(CREATE_LINK ${${header_dir}_ROOT}/${header_dir} ${SNACK_WEB_INCLUDE}/${header_dir} SYMBOLIC)
  endif()
endforeach()

add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(snack_web_headers INTERFACE)
target_include_directories(snack_web_headers SYSTEM INTERFACE ${SNACK_WEB_INCLUDE})
target_compile_definitions(snack_web_headers INTERFACE FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json ALIAS snack_web_headers)
add_library(fmt::fmt ALIAS snack_web_headers)
add_library(CLI11::CLI11 ALIAS snack_web_headers)
set(FAST_FLOAT_INCLUDE_DIR ${SNACK_WEB_INCLUDE})
add_library(Threads::Threads INTERFACE IMPORTED)

set(SNACK_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "Default resource folder")
set(SNACK_CONFIG_DIR "${CMAKE_SOURCE_DIR}/config" CACHE PATH "Default configuration folder")
# The game's folders in the order the desktop build takes them; src/web holds the browser's
# versions of the platform seams the desktop folders leave out here.
foreach(dir src/base src/engine src/framework src/data src/net src/street src/screens
            src/progression src/cashout src/ads src/analytics src/host src/render src/web apps tests/web)
  add_subdirectory(${dir})
endforeach()

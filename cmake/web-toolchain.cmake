# The browser build: Debian's Emscripten, against the SDL stack that
# tools/web-deps.sh built into its cache.
#
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake \
#         -DSNACK_WEB_DEPS=build-web-deps/prefix
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT SNACK_WEB_DEPS)
  if(DEFINED ENV{SNACK_WEB_DEPS})
    set(SNACK_WEB_DEPS "$ENV{SNACK_WEB_DEPS}/prefix")
  else()
    set(SNACK_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-web-deps/prefix")
  endif()
endif()
get_filename_component(SNACK_WEB_DEPS "${SNACK_WEB_DEPS}" ABSOLUTE)
if(NOT EXISTS "${SNACK_WEB_DEPS}/lib/cmake/SDL2")
  message(FATAL_ERROR "No browser build of SDL2 in ${SNACK_WEB_DEPS}: run tools/web-deps.sh first")
endif()
# try_compile projects see only what is passed on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SNACK_WEB_DEPS)

# Ahead of Emscripten's sysroot, whose own SDL2 config would ask for the SDL2
# port (-sUSE_SDL=2: a download) instead of our build.
list(PREPEND CMAKE_FIND_ROOT_PATH "${SNACK_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${SNACK_WEB_DEPS}")

# Debian's emcc needs the acorn module from /usr/share/nodejs when it optimises
# the JavaScript at link time; a node from outside Debian does not look there.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

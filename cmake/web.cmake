# The browser build (included by CMakeLists.txt under Emscripten): the SDL
# stack from tools/web-deps.sh, and the page - snackstand.html with its .js,
# .wasm and .data (the art, sounds and font) - in <build>/web/.

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# Static-only installs export only the -static targets. Linking by target (a
# full path) matters for the mixer: "-lSDL2_mixer" would switch on the port.
add_library(snack_sdl_libs INTERFACE)
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(TARGET ${lib}::${lib})
    target_link_libraries(snack_sdl_libs INTERFACE ${lib}::${lib})
  else()
    target_link_libraries(snack_sdl_libs INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
if(TARGET SDL2::SDL2)
  target_link_libraries(snack_sdl_libs INTERFACE SDL2::SDL2)
else()
  target_link_libraries(snack_sdl_libs INTERFACE SDL2::SDL2-static)
endif()

# The font the game falls back on when assets/fonts has none: the page carries
# it at the same path, so the game finds it as on the desktop. Only the
# letters a game in English can use are kept (Latin, punctuation, currency,
# arrows and symbols): 150 KB instead of 700 KB. Debian's fontTools cuts it.
set(SNACK_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(SNACK_WEB_FONT_CUT ${CMAKE_BINARY_DIR}/web-font/DejaVuSans-Bold.ttf)
execute_process(COMMAND /usr/bin/python3 -c "import fontTools.subset" RESULT_VARIABLE snack_no_fonttools
                OUTPUT_QUIET ERROR_QUIET)
if(snack_no_fonttools)
  message(WARNING "No fontTools (python3-fonttools, tools/install-web-deps.sh installs it): the page carries the whole font")
  set(SNACK_WEB_FONT_CUT ${SNACK_WEB_FONT})
else()
  add_custom_command(OUTPUT ${SNACK_WEB_FONT_CUT}
    COMMAND /usr/bin/python3 -m fontTools.subset ${SNACK_WEB_FONT}
            "--unicodes=U+0020-007E,U+00A0-017F,U+2000-206F,U+20A0-20CF,U+2190-21FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF"
            --drop-tables+=FFTM --output-file=${SNACK_WEB_FONT_CUT}
    DEPENDS ${SNACK_WEB_FONT}
    COMMENT "Cutting the page's font down to the letters the game can use")
endif()
add_custom_target(snack_web_font DEPENDS ${SNACK_WEB_FONT_CUT})

function(snack_add_web_game)
  set(web ${CMAKE_SOURCE_DIR}/web)
  file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web_*.cpp ${CMAKE_SOURCE_DIR}/platform/sdl/web_*.cpp)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  add_executable(snackstand ${web_sources})
  target_link_libraries(snackstand PRIVATE snack_app)
  # EM_ASM's JavaScript names its arguments $0, $1, ...
  target_compile_options(snackstand PRIVATE -Wno-dollar-in-identifier-extension)
  set_target_properties(snackstand PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web)
  target_link_options(snackstand PRIVATE
    -sUSE_SDL=0                # no SDL1 JS library standing in for a missing symbol
    -sALLOW_MEMORY_GROWTH=1
    -sMINIFY_HTML=0            # emcc 3.1.6 calls an HTML minifier Debian does not have
    # Helpers SDL2's JavaScript calls without declaring them (the port adds them).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl2-js-deps.txt"
    "-sEXPORTED_FUNCTIONS=_main,_snack_web_page_hidden,_snack_web_stop"
    -lidbfs.js
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--pre-js ${web}/one_tab.js"
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file *.md"  # notes about the art, not art
    "SHELL:--preload-file ${SNACK_WEB_FONT_CUT}@${SNACK_WEB_FONT}")
  add_dependencies(snackstand snack_web_font)
  set_property(TARGET snackstand APPEND PROPERTY LINK_DEPENDS
    ${web}/shell.html ${web}/pre.js ${web}/one_tab.js ${web}/sdl2-js-deps.txt ${web}/sw.js
    ${web}/snackstand.webmanifest ${web}/finish_site.py ${SNACK_WEB_FONT_CUT} ${asset_files})
  # Icons, manifest, service worker, the build's content hashes and the
  # compressed copies (web/finish_site.py), after every link.
  add_custom_command(TARGET snackstand POST_BUILD
    COMMAND python3 ${web}/finish_site.py ${CMAKE_BINARY_DIR}/web ${web} ${CMAKE_SOURCE_DIR}/assets
            ${CMAKE_BINARY_DIR}/snackstand.linked.html
    VERBATIM)

  # What runs without a browser runs under node: ctest --test-dir build-web.
  add_executable(charconv_check ${CMAKE_SOURCE_DIR}/tests/web/charconv_check.cpp)
  # Compiled at once, and no fetch() of the .wasm, which node would refuse.
  target_link_options(charconv_check PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
  add_test(NAME CharconvCheck COMMAND charconv_check)
  add_executable(time_text_check ${CMAKE_SOURCE_DIR}/tests/web/time_text_check.cpp)
  target_link_libraries(time_text_check PRIVATE snack_game)
  target_link_options(time_text_check PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
  add_test(NAME TimeTextCheck COMMAND time_text_check)
endfunction()

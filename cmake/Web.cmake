# The web build (the `web` preset, emscripten): the page's shell over the shared
# engine, game and renderer, then the servable folder site/ with the page, the
# script, the wasm, the preloaded data (assets and the font subset), the
# manifest, the icons and the service worker.
find_program(SUDSRUN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# Of the native shells' folder: the frame, the game's start, the options, and
# sound through emscripten's own OpenAL (over Web Audio), as on native.
set(WEB_SHARED_SHELL Frame HeadlessRunner Options OpenAlDevice)
list(TRANSFORM WEB_SHARED_SHELL PREPEND src/platform/shell/)
list(TRANSFORM WEB_SHARED_SHELL APPEND .cpp)
# The page's arguments read as the command line's; the bot plays from the page
# too (?autoplay), through the same pointer input, and proves the daily level the
# page makes, with the level generator.
set(WEB_TOOLS Options StartGame AutoplayBot AutoplayDriver BotNextLane BotPlanner BotTrackView DailyMaker
  HostEvents Inflate LevelBuilder LevelGenerator LevelLink LevelProof LevelSource LevelSourceLimits
  LevelMap MapCanvas MapPainter PlayLevels SegmentKinds SharedMaker SourceReader Studio TrackWriter)
list(TRANSFORM WEB_TOOLS PREPEND src/tools/)
list(TRANSFORM WEB_TOOLS APPEND .cpp)
list(APPEND WEB_TOOLS ${SUDSRUN_WEB_MAIN})

# The font ships only the glyphs the game can draw; the step fails when a text
# of the assets or the code needs a glyph the font lacks.
set(WEB_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(WEB_DATA ${CMAKE_BINARY_DIR}/data)
set(WEB_FONT ${WEB_DATA}/game.ttf)
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS assets/*.json src/*.cpp src/*.h)
add_custom_command(OUTPUT ${WEB_FONT}
  COMMAND ${SUDSRUN_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/web_font.py --font ${WEB_FONT_SOURCE}
    --source ${CMAKE_SOURCE_DIR} --out ${WEB_FONT}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web_font.py ${WEB_TEXT_SOURCES}
  COMMENT "Font subset for the web build")
add_custom_target(sudsrun_web_font DEPENDS ${WEB_FONT})

add_executable(sudsrun ${SUDSRUN_WEB_SHELL} ${WEB_SHARED_SHELL} ${WEB_TOOLS})
target_link_libraries(sudsrun PRIVATE sudsrun_render sudsrun_game sudsrun_platform)
target_precompile_headers(sudsrun PRIVATE src/Precompiled.h)
add_dependencies(sudsrun sudsrun_web_font)
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS assets/*)
set_property(TARGET sudsrun APPEND PROPERTY LINK_DEPENDS ${WEB_FONT} ${WEB_ASSET_FILES})
target_link_options(sudsrun PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -lopenal
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_sudsrun_state,_sudsrun_studio_start,_sudsrun_studio_check,_sudsrun_studio_map,_sudsrun_studio_play,_sudsrun_studio_generate
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
  # Level sources are what the level builder reads, not what the game loads.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/levels/src"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${WEB_FONT}@/assets/fonts/game.ttf")

set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS src/platform/shell/web/site/*)
add_custom_command(OUTPUT ${WEB_SITE}/sw.js
  COMMAND ${SUDSRUN_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/web_site.py
    --page ${CMAKE_SOURCE_DIR}/src/platform/shell/web/site --build ${CMAKE_BINARY_DIR} --out ${WEB_SITE}
    --assets ${CMAKE_SOURCE_DIR}/assets
  DEPENDS sudsrun ${WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/cmake/web_site.py ${WEB_ASSET_FILES}
  COMMENT "Writing the site folder ${WEB_SITE}")
add_custom_target(sudsrun_site ALL DEPENDS ${WEB_SITE}/sw.js)

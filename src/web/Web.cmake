# The browser build: the same game compiled to WebAssembly by Debian's emscripten, drawn with
# WebGL 2 through src/render/ and hosted by src/web/. scripts/web configures it with
#   emcmake cmake -DLEXI_WEB_DEPS=DIR -DLEXI_WEB_FONTS=DIR
# where DIR holds the unpacked Debian sources (sqlite, freetype, libpng, zlib, imgui) and the
# subset fonts; the servable page is then assembled from the build's output.

set(LEXI_WEB_DEPS "" CACHE PATH "Unpacked Debian sources: sqlite/ (with sqlite3.c), freetype/, libpng/, zlib/, imgui/")
set(LEXI_WEB_FONTS "" CACHE PATH "The subset fonts, laid out as under /usr/share/fonts")
if(NOT LEXI_WEB_DEPS OR NOT LEXI_WEB_FONTS)
  message(FATAL_ERROR "the browser build needs LEXI_WEB_DEPS and LEXI_WEB_FONTS (scripts/web sets them)")
endif()
set(deps ${LEXI_WEB_DEPS})
set(web ${CMAKE_CURRENT_SOURCE_DIR}/src/web)

# ---- Libraries from Debian's sources, built as they are (their own warnings are theirs).
add_library(web_zlib STATIC
  ${deps}/zlib/adler32.c ${deps}/zlib/compress.c ${deps}/zlib/crc32.c ${deps}/zlib/deflate.c
  ${deps}/zlib/infback.c ${deps}/zlib/inffast.c ${deps}/zlib/inflate.c ${deps}/zlib/inftrees.c
  ${deps}/zlib/trees.c ${deps}/zlib/uncompr.c ${deps}/zlib/zutil.c)
target_compile_definitions(web_zlib PRIVATE HAVE_UNISTD_H)
target_include_directories(web_zlib SYSTEM PUBLIC ${deps}/zlib)

configure_file(${deps}/libpng/scripts/pnglibconf.h.prebuilt ${CMAKE_CURRENT_BINARY_DIR}/png/pnglibconf.h COPYONLY)
add_library(web_png STATIC
  ${deps}/libpng/png.c ${deps}/libpng/pngerror.c ${deps}/libpng/pngget.c ${deps}/libpng/pngmem.c
  ${deps}/libpng/pngpread.c ${deps}/libpng/pngread.c ${deps}/libpng/pngrio.c ${deps}/libpng/pngrtran.c
  ${deps}/libpng/pngrutil.c ${deps}/libpng/pngset.c ${deps}/libpng/pngtrans.c)
target_include_directories(web_png SYSTEM PUBLIC ${deps}/libpng ${CMAKE_CURRENT_BINARY_DIR}/png)
target_link_libraries(web_png PUBLIC web_zlib)

# FreeType with only the modules the game's fonts need (OpenType CFF, TrueType, colour PNG
# bitmaps, the grey rasteriser and the hinters), listed in web/ftmodule.h.
set(ft ${deps}/freetype/src)
add_library(web_freetype STATIC
  ${ft}/base/ftsystem.c ${ft}/base/ftinit.c ${ft}/base/ftdebug.c ${ft}/base/ftbase.c ${ft}/base/ftbbox.c
  ${ft}/base/ftbitmap.c ${ft}/base/ftglyph.c ${ft}/base/ftmm.c ${ft}/base/ftsynth.c
  ${ft}/autofit/autofit.c ${ft}/truetype/truetype.c ${ft}/cff/cff.c ${ft}/psaux/psaux.c
  ${ft}/psnames/psnames.c ${ft}/pshinter/pshinter.c ${ft}/sfnt/sfnt.c ${ft}/smooth/smooth.c ${ft}/gzip/ftgzip.c)
target_compile_definitions(web_freetype PRIVATE FT2_BUILD_LIBRARY FT_CONFIG_OPTION_USE_PNG FT_CONFIG_OPTION_SYSTEM_ZLIB
                           "FT_CONFIG_MODULES_H=<ftmodule.h>")
target_include_directories(web_freetype PRIVATE ${web}/deps)
target_include_directories(web_freetype SYSTEM PUBLIC ${deps}/freetype/include)
target_link_libraries(web_freetype PUBLIC web_png)

add_library(web_sqlite STATIC ${deps}/sqlite/sqlite3.c)
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_DEPRECATED
                           SQLITE_DEFAULT_MEMSTATUS=0)
target_include_directories(web_sqlite SYSTEM PUBLIC ${deps}/sqlite)

add_library(web_imgui STATIC
  ${deps}/imgui/imgui.cpp ${deps}/imgui/imgui_draw.cpp ${deps}/imgui/imgui_tables.cpp
  ${deps}/imgui/imgui_widgets.cpp ${deps}/imgui/misc/freetype/imgui_freetype.cpp)
target_compile_definitions(web_imgui PUBLIC IMGUI_ENABLE_FREETYPE)
target_include_directories(web_imgui SYSTEM PUBLIC ${deps}/imgui ${deps}/imgui/misc/freetype)
target_link_libraries(web_imgui PUBLIC web_freetype)
foreach(lib web_zlib web_png web_freetype web_sqlite web_imgui)
  target_compile_options(${lib} PRIVATE -w -O2)
endforeach()

# ---- The game: everything the headless driver has, less the desktop's espeak-ng worker
# (the page speaks) and tools/ (it starts processes).
file(GLOB WEB_CORE_SOURCES CONFIGURE_DEPENDS
  src/platform/*.cpp src/state/*.cpp src/layout/*.cpp src/board/*.cpp src/play/*.cpp
  src/frontend/*.cpp src/ads/*.cpp src/learn/*.cpp src/scenes/*.cpp src/art/*.cpp src/headless/*.cpp)
list(FILTER WEB_CORE_SOURCES EXCLUDE REGEX "/(SynthSpeech|EspeakSynth|SpeechCache|ArtSheet)\\.cpp$")
file(GLOB WEB_HOST_SOURCES CONFIGURE_DEPENDS src/render/*.cpp src/web/*.cpp)

add_executable(lexitiles ${WEB_CORE_SOURCES} ${WEB_HOST_SOURCES})
target_compile_options(lexitiles PRIVATE -Wall -Wextra -O2 -include ${web}/FloatToChars.h)
target_include_directories(lexitiles PRIVATE src ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(lexitiles SYSTEM PRIVATE ${web}/deps)
target_compile_definitions(lexitiles PRIVATE
  LEXI_SOURCE_ASSETS="/assets" LEXI_INSTALL_ASSETS="/assets"
  LEXI_AD_APP_ID="${LEXI_AD_APP_ID}" LEXI_AD_BANNER_ID="${LEXI_AD_BANNER_ID}" LEXI_AD_INTER_ID="${LEXI_AD_INTER_ID}")
target_link_libraries(lexitiles PRIVATE web_imgui web_freetype web_sqlite)
set_target_properties(lexitiles PROPERTIES SUFFIX ".html")
set(page ${web}/page)
target_link_options(lexitiles PRIVATE
  -O2 -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -lidbfs.js
  "SHELL:--shell-file ${page}/shell.html"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/LevelTab@/assets/LevelTab"
  "SHELL:--preload-file ${LEXI_WEB_FONTS}/opentype@/usr/share/fonts/opentype"
  "SHELL:--preload-file ${LEXI_WEB_FONTS}/truetype@/usr/share/fonts/truetype")
set_property(TARGET lexitiles APPEND PROPERTY LINK_DEPENDS ${page}/shell.html)

# The web build's half of the build: with Emscripten's toolchain the
# libraries come from the cache that web/deps.sh fills (PAIRHUNT_WEB_DEPS),
# under the same target names that the native build finds on the host, so the
# rest of CMakeLists.txt reads the same for both. Everything here is
# single-threaded: ENGINE_WEB tells the engine so (workers run inline).
set(PAIRHUNT_WEB_DEPS "${CMAKE_BINARY_DIR}/../deps/prefix" CACHE PATH "Prefix of the wasm libraries (web/deps.sh)")
get_filename_component(PAIRHUNT_WEB_DEPS "${PAIRHUNT_WEB_DEPS}" ABSOLUTE)
if(NOT EXISTS "${PAIRHUNT_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries in ${PAIRHUNT_WEB_DEPS}: run ./dev web, which builds them first")
endif()
set(WEB_LIB "${PAIRHUNT_WEB_DEPS}/lib")
set(WEB_INCLUDE "${PAIRHUNT_WEB_DEPS}/include")

# C++ exceptions are part of the engine's error handling; coroutines resume
# each other through tail calls.
set(PAIRHUNT_WEB_FLAGS -fexceptions -mtail-call)
# clang 14 takes the coroutine types from std::experimental (web/compat/coroutine) and says so.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_options(${PAIRHUNT_WEB_FLAGS})
add_link_options(${PAIRHUNT_WEB_FLAGS})
add_compile_definitions(ENGINE_WEB=1)
# Standard-library pieces the toolchain's libc++ 13 lacks, and its integer
# distribution replaced by the desktop library's (the same seed, the same game).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/portable_random.h>")

function(web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files "${WEB_LIB}/${lib}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

# The archives are linked by path: a `-lSDL2_mixer` would send emcc to its
# network ports.
web_library(PkgConfig::SDL2 libSDL2_mixer.a libSDL2_ttf.a libSDL2_image.a libfreetype.a libSDL2.a)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}/SDL2")
web_library(SQLite::SQLite3 libsqlite3.a)
web_library(OpenSSL::Crypto libcrypto.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
web_library(GTest::gtest libgtest.a)
web_library(GTest::gtest_main libgtest_main.a)
set_property(TARGET GTest::gtest_main APPEND PROPERTY INTERFACE_LINK_LIBRARIES GTest::gtest)

set(PAIRHUNT_BENCH OFF CACHE BOOL "" FORCE)

# Fixes to the toolchain's C library, part of the engine here.
set(WEB_ENGINE_SOURCES "${CMAKE_SOURCE_DIR}/web/WebTime.cpp")

# Link options of the game page and of the suites under node.
set(WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1)
set(WEB_PAGE_LINK ${WEB_COMMON_LINK} -sENVIRONMENT=web -lidbfs.js -sMINIFY_HTML=0
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS
    "-sEXPORTED_FUNCTIONS=_main,_PairHuntWeb_Back,_PairHuntWeb_Stop,_PairHuntTest_Frames,_PairHuntTest_HoldAt,_PairHuntTest_Where,_PairHuntTest_FrameCost,_PairHuntTest_Store"
    # SDL's Web Audio code calls two functions of emscripten's own library
    # that nothing pulls in by itself; the list is a file since CMake's
    # Makefiles would double the '$' of their names.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
    "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html" "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
    # The content where the program names it for the engine (PAIRHUNT_ASSETS_DIR,
    # the same path as the suites under node read), and the fonts in its Fonts/.
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets"
    "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@${CMAKE_SOURCE_DIR}/assets/Fonts/DejaVuSans.ttf"
    "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@${CMAKE_SOURCE_DIR}/assets/Fonts/DejaVuSans-Bold.ttf"
    "--exclude-file=*.md")
# The suites read what the code says on stderr through GoogleTest's capture,
# which needs dup and dup2 of the standard streams (web/node-stdio.js).
set(WEB_NODE_LINK ${WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "--pre-js=${CMAKE_SOURCE_DIR}/web/node-pre.js" "--js-library=${CMAKE_SOURCE_DIR}/web/node-stdio.js")
set(WEB_NODE_DEPENDS "${CMAKE_SOURCE_DIR}/web/node-pre.js" "${CMAKE_SOURCE_DIR}/web/node-stdio.js")
# What the page's link reads besides the objects: a change to any of these
# links it again.
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set(WEB_PAGE_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js" "${CMAKE_SOURCE_DIR}/web/shell.html"
    "${CMAKE_SOURCE_DIR}/web/library-funcs.json" ${WEB_ASSET_FILES})

# The web build: the same library targets the native build finds, made from
# the WebAssembly libraries that webpage/build-libs caches in build/web-libs/prefix
# (SDL2, Bullet, SQLite) and from the host's header-only libraries.
set(ARCHERY_WEB_LIBS "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH
  "Where webpage/build-libs put the WebAssembly libraries")
set(P "${ARCHERY_WEB_LIBS}")
if(NOT EXISTS "${P}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${P}: run webpage/build-libs (./web does)")
endif()

function(archery_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${L_INCLUDES}" INTERFACE_LINK_LIBRARIES "${L_LIBS}")
endfunction()

# SDL's own headers first: emscripten puts its SDL 1 headers on the path.
archery_web_library(SDL2::SDL2 INCLUDES "${P}/include/SDL2;${P}/include" LIBS "${P}/lib/libSDL2.a")
archery_web_library(SQLite::SQLite3 INCLUDES "${P}/include" LIBS "${P}/lib/libsqlite3.a")
archery_web_library(PkgConfig::BULLET INCLUDES "${P}/include/bullet"
  LIBS "${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")
archery_web_library(glm::glm INCLUDES "${P}/host-include")
archery_web_library(nlohmann_json::nlohmann_json INCLUDES "${P}/host-include")
# On every file's path too, as /usr/include is natively: the precompiled engine
# header brings the JSON library even to a target that does not link it.
include_directories(SYSTEM "${P}/host-include")
# Debian's libstb.so cannot go into a wasm module: compile the implementations.
add_library(archery_web_stb STATIC "${CMAKE_SOURCE_DIR}/webpage/StbImplementation.c")
target_include_directories(archery_web_stb SYSTEM PUBLIC "${P}/host-include")
target_compile_options(archery_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS archery_web_stb)
# WebGL comes with the link flags below; the page is single-threaded.
archery_web_library(PkgConfig::GLESV2)
archery_web_library(OpenGL::EGL)
archery_web_library(Threads::Threads)

enable_language(C)
# libc++ 13 keeps coroutines under <experimental/coroutine>: webpage/compat brings them into std.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/webpage/compat")
# Symmetric transfer between routines needs tail calls; the code catches exceptions.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

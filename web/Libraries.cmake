# The libraries of the web build, as the same target names the desktop build
# gets from pkg-config and CMake packages, made from the prefix that
# scripts/web/build-libs.sh fills (WEB_LIBS_PREFIX): Debian's sources built
# with Emscripten. Emscripten's own ports are never used. WEB_HEADERS holds
# the header-only pieces: Debian's nlohmann-json and the Ogg Vorbis decoder's
# header from SDL_mixer's source.
if(NOT WEB_LIBS_PREFIX OR NOT EXISTS "${WEB_LIBS_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The web build needs WEB_LIBS_PREFIX, the folder scripts/web/build-libs.sh "
                      "makes: build the web version with scripts/build-web.sh")
endif()

function(web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(includes)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes "${WEB_LIBS_PREFIX}/include/${dir}")
  endforeach()
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${WEB_LIBS_PREFIX}/lib/${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libs};${ARG_DEPS}")
endfunction()

web_library(PkgConfig::SDL2 INCLUDES SDL2 . LIBS libSDL2.a)
web_library(PkgConfig::SDL2_IMAGE INCLUDES SDL2 LIBS libSDL2_image.a DEPS PkgConfig::SDL2)
web_library(PkgConfig::SDL2_TTF INCLUDES SDL2 LIBS libSDL2_ttf.a libharfbuzz.a libfreetype.a
            libpng16.a libz.a DEPS PkgConfig::SDL2)
# The Ogg Vorbis decoder inside SDL_mixer also decodes the game's clips.
web_library(PkgConfig::SDL2_MIXER INCLUDES SDL2 LIBS libSDL2_mixer.a DEPS PkgConfig::SDL2)
set_property(TARGET PkgConfig::SDL2_MIXER APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                                                          "${WEB_HEADERS}")
web_library(box2d::box2d INCLUDES . LIBS libbox2d.a)
# The engine decodes PNG files with libpng itself where it has it.
web_library(PkgConfig::LIBPNG INCLUDES . LIBS libpng16.a libz.a)
set(LIBPNG_FOUND TRUE)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                      "${WEB_HEADERS}")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# C++ exceptions are caught in the game (JSON parsing, file system calls).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Standard headers the web toolchain's C++ library lacks (web/include/).
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)

# Coroutines resume one another by tail calls, which WebAssembly needs its
# tail-call feature for. The members only the desktop's threads and libcurl
# use are left unused by the page's versions of those classes.
add_compile_options(-mtail-call -Wno-unused-private-field)
add_link_options(-mtail-call)

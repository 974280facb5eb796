# SPDX-License-Identifier: MIT
# The browser build (emcmake): the libraries come from ORVALIS_WEB_DEPS, built by
# tools/web/deps.sh. They are linked by full path; emcc would take -lSDL2 and the
# like for its own ports, which this toolchain does not have.
set(ORVALIS_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Prefix of the browser build's libraries")
set(_lib "${ORVALIS_WEB_DEPS}/lib")
foreach(f libSDL2.a libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a libfreetype.a libpugixml.a)
  if(NOT EXISTS "${_lib}/${f}")
    message(FATAL_ERROR "${_lib}/${f} is missing: run tools/web/deps.sh (make web does)")
  endif()
endforeach()

# Routines hand over by symmetric transfer, which needs tail calls in wasm.
set(ORVALIS_WEB_OPT "-O2" CACHE STRING "Optimisation of the browser build's own code")
add_compile_options(${ORVALIS_WEB_OPT} -fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
# Stand-ins for what this release's libc++ lacks (coroutines outside experimental,
# floating-point charconv).
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-include")
add_link_options(-fwasm-exceptions -mtail-call)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${ORVALIS_WEB_DEPS}/include/SDL2" "${ORVALIS_WEB_DEPS}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${_lib}/libSDL2.a")
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_IMAGE INTERFACE "${_lib}/libSDL2_image.a" PkgConfig::SDL2)
add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE "${_lib}/libSDL2_ttf.a" "${_lib}/libfreetype.a" PkgConfig::SDL2)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE "${_lib}/libSDL2_mixer.a" PkgConfig::SDL2)
add_library(pugixml::pugixml INTERFACE IMPORTED)
target_include_directories(pugixml::pugixml INTERFACE "${ORVALIS_WEB_DEPS}/include")
target_link_libraries(pugixml::pugixml INTERFACE "${_lib}/libpugixml.a")
# glm is header-only: the deps step links its headers into the prefix, so no
# host include folder is ever on the browser build's path.
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE "${ORVALIS_WEB_DEPS}/include")

# SPDX-License-Identifier: MIT
# make deb: a Debian package of what `cmake --install` puts in place.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orvalis")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_CONTACT "The Orvalis developers <dev@orvalis.example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three puzzle games that train spatial thinking")
set(CPACK_PACKAGE_DESCRIPTION "Tressly: rebuild a wire figure on a lattice from its three projections.
Pellow: pick the mirrored variant that shows a house window from the inside.
Zumbit: follow an unseen fly over a grid and tap the cell where it ends.

Every text exists in English, German and Russian.")
# The font is read from the system at run time, and SDL_image, SDL_ttf and SDL_mixer are
# opened while the game runs (platform/backend/sdl/Libraries.cpp): no linked library
# pulls them in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0")
find_program(ORV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORV_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libpugixml1v5, libvorbisfile3")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# cpack installs what is built; it must not start a build of everything (it also runs under ctest).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)

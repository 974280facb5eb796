#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libraries of the browser version from Debian's source packages into
# DIR/prefix (default build-web/deps). A private apt configuration inside DIR adds
# the source entry, so the machine's apt setup stays untouched and no root is needed.
# Built once: a finished library leaves a stamp and is skipped next time, until
# this script (its flags) changes.
set -euo pipefail
d=$(mkdir -p "${1:-build-web/deps}" && cd "${1:-build-web/deps}" && pwd)
prefix=$d/prefix
jobs=${JOBS:-4}
# emcc's JS optimiser needs Debian's acorn, which a Node from elsewhere does not look for.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
command -v emcmake >/dev/null || { echo "emcmake not found: install the Debian package emscripten" >&2; exit 1; }

libs="libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer pugixml"
all_built=yes
key=$(sha1sum < "${BASH_SOURCE[0]}" | cut -c1-16)
built() { [ "$(cat "$d/stamp-$1" 2>/dev/null)" = "$key" ]; }
for l in $libs; do built $l || all_built=no; done
link_glm() { [ -e "$prefix/include/glm" ] || { mkdir -p "$prefix/include" && ln -s /usr/include/glm "$prefix/include/glm"; }; }
[ -d /usr/include/glm ] || { echo "glm headers not found: install the Debian package libglm-dev" >&2; exit 1; }
[ $all_built = yes ] && { link_glm; exit 0; }

# Sources: only what is missing is fetched.
mkdir -p "$d/apt/lists/partial" "$d/apt/cache/archives/partial" "$d/src" "$prefix"
opts=(-o "Dir::Etc::SourceList=$d/apt/sources.list" -o "Dir::Etc::SourceParts=-" -o "Dir::State::Lists=$d/apt/lists"
      -o "Dir::Cache=$d/apt/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
if [ ! -f "$d/apt/sources.list" ]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [ -n "$uri" ] || uri=$(awk '$1 == "deb" {print ($2 ~ /^\[/ ? $3 : $2); exit}' /etc/apt/sources.list 2>/dev/null || true)
    [ -n "$uri" ] || uri=http://deb.debian.org/debian
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" > "$d/apt/sources.list"
fi
fetch=""
for l in $libs; do ls "$d/src/${l}_"*.orig.tar.* >/dev/null 2>&1 || fetch="$fetch $l"; done
if [ -n "$fetch" ]; then
    apt-get "${opts[@]}" -qq update
    (cd "$d/src" && apt-get "${opts[@]}" -qq source --download-only $fetch)
fi

# Built for size: the download is what a first visit waits for.
common=(-DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")

# FreeType registers every font format it knows, so all of them get linked. The
# app only opens its own TrueType fonts.
freetype_modules() {
    cat > "$1/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
}

build() {  # build LIB cmake-args...
    local l=$1; shift
    built $l && return 0
    echo "web deps: building $l"
    local tarball; tarball=$(ls "$d/src/${l}_"*.orig.tar.* | head -1)
    rm -rf "$d/work/$l" && mkdir -p "$d/work/$l"
    tar -xf "$tarball" -C "$d/work/$l" --strip-components=1
    [ "$l" = freetype ] && freetype_modules "$d/work/$l"
    emcmake cmake -S "$d/work/$l" -B "$d/work/$l/_build" "${common[@]}" "$@" > "$d/work/$l.log" 2>&1 \
        && cmake --build "$d/work/$l/_build" -j "$jobs" --target install >> "$d/work/$l.log" 2>&1 \
        || { echo "web deps: $l failed, see $d/work/$l.log" >&2; tail -20 "$d/work/$l.log" >&2; exit 1; }
    rm -rf "$d/work/$l"
    echo "$key" > "$d/stamp-$l"
}

# Without what the app never opens: joysticks, haptics, sensors, battery, YUV video.
# SDL's own iconv covers the UTF-8/16 and Latin-1 it converts; libc's brings ~150 KB
# of East Asian code pages.
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_DISKAUDIO=OFF -DSDL_SYSTEM_ICONV=OFF -DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
build libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OGG=ON -DSDL2MIXER_OGG_STB=ON \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build pugixml -DPUGIXML_BUILD_TESTS=OFF
link_glm
echo "web deps: ready in $prefix"

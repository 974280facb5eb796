# SPDX-License-Identifier: MIT
# Orvalis: the two everyday commands are `make run` and `make test`.
# Both install what is missing (Debian packages), configure and build first;
# `make run` only what playing needs, `make test` also the test libraries.

RUN_PACKAGES := cmake make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
                libsdl2-mixer-dev libpugixml-dev libglm-dev libvorbis-dev fonts-dejavu-core
TEST_PACKAGES := googletest libgtest-dev libbenchmark-dev
# Only for `make deb` and its check (appstream validates the metainfo file).
DEB_PACKAGES := dpkg-dev appstream
ROOT_SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps deps-run deps-test deps-deb configure build build-app run test test-asan fuzz screenshots bench bench-micro install deb deb-test clean

all: build

# Installs the Debian packages of $(1) that are missing.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(ROOT_SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(ROOT_SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

deps-test: deps-run
	$(call install_missing,$(TEST_PACKAGES))

deps-deb: deps-run
	$(call install_missing,$(DEB_PACKAGES))

deps: deps-test

configure:
	@cmake --preset release >/dev/null

build: deps-test configure
	@cmake --build build -j $(JOBS)

build-app: deps-run configure
	@cmake --build build -j $(JOBS) --target orvalis

run: build-app
	./build/orvalis

test: build
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --test-dir build --output-on-failure --no-tests=error -j $(JOBS)

# The whole suite built with AddressSanitizer and UBSan (build-asan/); any report fails it.
# Mesa's software driver, which SDL loads through EGL and unloads again, leaks a little:
# kept loaded (after the sanitizer runtime, which must come first), its leaks can be
# named and are suppressed (tests/asan/lsan.supp). The packaging and layer checks run system tools,
# not our code, and stay with `make test`.
ASAN_PRELOAD = $(subst $(eval) ,:,$(strip $(shell g++ -print-file-name=libasan.so) \
  $(wildcard /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0)))

test-asan: deps-test
	@cmake --preset asan >/dev/null
	@cmake --build build-asan -j $(JOBS)
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LD_PRELOAD="$(ASAN_PRELOAD)" \
	ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/asan/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir build-asan --output-on-failure --no-tests=error -j $(JOBS) -E '^(package_deb|metainfo_valid|layers|platform_layer_symbols)$$'

# libFuzzer targets (clang) for the script parser, the data-file readers, the window place
# and key names, each run for
# FUZZ_SECONDS; findings land in build-fuzz/findings/. Not part of CI.
FUZZ_SECONDS ?= 60
fuzz: deps-test
	$(call install_missing,clang)
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DORVALIS_FUZZ=ON -DORVALIS_TESTS=OFF -DORVALIS_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_script fuzz_datafiles fuzz_windowplace fuzz_keyname
	@mkdir -p build-fuzz/findings
	@for f in fuzz_script fuzz_datafiles fuzz_windowplace fuzz_keyname; do echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  mkdir -p build-fuzz/corpus/$$f; \
	  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build-fuzz/tests/fuzz/$$f build-fuzz/corpus/$$f tests/fuzz/seeds/$$f \
	    -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=build-fuzz/findings/$$f- -print_final_stats=1 || exit 1; done

# Pictures of every screen in every language for review, at a phone, the default, a large,
# two taller phones and a landscape tablet output size, in build/test-output/WxH/.
SHOT_SIZES ?= 360x640 518x921 1080x1920 390x844 360x780 1280x800
screenshots: build
	@for size in $(SHOT_SIZES); do for s in build/tests/screenshots_*; do \
	  ORVALIS_TEST_SIZE=$$size SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy $$s --gtest_brief=1 || exit 1; done; done
	@echo "Pictures in build/test-output/{$(SHOT_SIZES)}/"

# The app's figures as one table (start, screen changes, rest, memory); needs Xvfb
# without a display. bench-micro runs the Google Benchmark programs of each area.
bench: build
	@command -v Xvfb >/dev/null || [ -n "$$DISPLAY" ] || $(ROOT_SUDO) apt-get install -y -qq xvfb
	@bench/report.sh build 10

bench-micro: build
	@for b in build/bench/bench_*; do case $$b in *bench_tour|*bench_empty_window) continue;; esac; \
	  echo "== $$b"; $$b --benchmark_min_time=0.2; done
	@bench/window_idle.sh build 8

# Installs the built app under $(DESTDIR)$(PREFIX), stripped; sudo only when that is not writable.
install: build-app
	@target="$(DESTDIR)$(PREFIX)"; while [ ! -e "$$target" ]; do target=$$(dirname "$$target"); done; \
	if [ -w "$$target" ]; then sudo=""; else sudo="$(ROOT_SUDO)"; fi; \
	echo "Installing into $(DESTDIR)$(PREFIX)"; \
	$$sudo env DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)" --strip

# build/orvalis_<version>_<arch>.deb
deb: deps-deb build-app
	@cd build && cpack -G DEB

# Unpacks the package into a clean root and runs it from there.
deb-test: deps-deb build-app
	tests/package/deb_test.sh build tests/scripts/menu_settings.orv

# Every build tree the commands above make (the browser's libraries in build-web/deps too).
clean:
	rm -rf build build-debug build-asan build-fuzz build-web

# The browser version (build-web/): Debian's emscripten, libraries built once
# from Debian's source packages into build-web/deps (no root needed for that step).
# fonttools: pyftsubset cuts the fonts down to the glyphs the app uses.
WEB_PACKAGES := emscripten libglm-dev fonts-dejavu-core python3 fonttools
# Installed only when the command is missing: a Node.js from elsewhere brings its own npm.
WEB_TEST_COMMANDS := chromium npm
WEB_PORT ?= 8080
WEB_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: web web-deps web-pages web-site web-serve web-test web-test-deps web-bench

web-deps: deps-run
	$(call install_missing,$(WEB_PACKAGES))

web: web-deps
	@JOBS=$(JOBS) tools/web/deps.sh build-web/deps
	@$(WEB_ENV) emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=Release \
	  -DORVALIS_TESTS=OFF -DORVALIS_BENCH=OFF >/dev/null
	@$(WEB_ENV) cmake --build build-web/cmake -j $(JOBS)
	@$(MAKE) --no-print-directory web-pages
	@echo "Browser version in build-web/ (make web-serve to play it)"

# The app's own pages go beside the browser version, with their pictures taken by
# the desktop build (the scene driver draws the same screens there).
web-pages: build-app
	@cmake --build build -j $(JOBS) --target orvalis_page_pictures orvalis-icons
	@mkdir -p build-web/icons && SDL_VIDEODRIVER=offscreen build/tools/orvalis-icons assets/icons/orvalis.svg build-web/icons
	@rm -rf build-web/pages && mkdir -p build-web/pages
	@cp -r assets/pages/. build-web/pages/ && cp -r build/generated/pages/img build-web/pages/
	@python3 tools/web/first_paint.py build-web assets/icons/orvalis.svg
	@python3 tools/web/offline_copy.py build-web app/web/sw.js

# The files a web server needs (the offline copy's list) into WEB_DEST.
web-site: web
	@[ -n "$(WEB_DEST)" ] || { echo "make web-site WEB_DEST=folder" >&2; exit 2; }
	@python3 tools/web/offline_copy.py --copy-to "$(WEB_DEST)" build-web app/web/sw.js

web-serve: web
	@echo "Orvalis at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	@cd build-web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

web-test-deps:
	@missing=""; for c in $(WEB_TEST_COMMANDS); do command -v $$c >/dev/null || missing="$$missing $$c"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(ROOT_SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(ROOT_SUDO) apt-get install -y -qq $$missing; \
	fi
	@[ -d build-web/test/node_modules/playwright-core ] || (mkdir -p build-web/test && cd build-web/test && \
	  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --silent playwright-core@1)

web-test: web web-test-deps
	NODE_PATH=build-web/test/node_modules node tests/web/browser_test.cjs

web-bench: web web-test-deps
	NODE_PATH=build-web/test/node_modules node bench/web_bench.cjs
	NODE_PATH=build-web/test/node_modules node bench/web_first_visit.cjs
	NODE_PATH=build-web/test/node_modules node bench/web_sound_bench.cjs

# Orvalis: the two everyday commands are `make run` and `make test`.
# Both install what is missing (Debian packages), configure and build first.

PACKAGES := cmake make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
            libsdl2-mixer-dev libpugixml-dev libglm-dev fonts-dejavu-core \
            googletest libgtest-dev libbenchmark-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench install clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	@cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

build: configure
	@cmake --build build -j $(JOBS)

run: build
	./build/orvalis

test: build
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --test-dir build --output-on-failure -j $(JOBS)

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done
	@bench/window_idle.sh build 8

install: build
	$(SUDO) cmake --install build

clean:
	rm -rf build

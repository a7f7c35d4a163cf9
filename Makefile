# Two commands do all the set-up on a fresh Debian machine:
#   make play   installs what is missing, builds, and starts the battle program in the game folder
#   make test   installs what is missing, builds with sanitizers, and runs all tests
PACKAGES := build-essential cmake pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev \
            libpng-dev zlib1g-dev vgabios xvfb xauth
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)

.PHONY: deps play test build bench clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTALVANOR_TESTS=OFF -DTALVANOR_BENCH=ON
	cmake --build build/release -j $(JOBS)

play: build
	cd build/release/game && ./vostrel

test: deps
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTALVANOR_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

bench: build
	./build/release/bench/talvanor_bench

clean:
	rm -rf build

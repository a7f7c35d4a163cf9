# Two commands do all the set-up on a fresh Debian machine:
#   make play   installs what is missing, builds, and starts the battle program in the game folder
#   make test   installs what is missing, builds with sanitizers, runs all tests, then every fuzz target briefly
PACKAGES := build-essential cmake pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev \
            libpng-dev zlib1g-dev libgif-dev libcli11-dev nlohmann-json3-dev vgabios xvfb xauth xdotool chromium python3-jsonschema
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)

.PHONY: deps play test build bench speed fuzz soak hill clean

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
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

# The fuzz targets (clang 14 with libFuzzer), 20 seconds each; run
# fuzz/run_fuzzers.sh SECONDS for longer runs.
FUZZ_SECONDS ?= 20
TEST_FUZZ_SECONDS ?= 10
fuzz: deps
	$(MAKE) --no-print-directory deps PACKAGES="clang-14 libclang-rt-14-dev"
	fuzz/run_fuzzers.sh $(FUZZ_SECONDS)

# The tournament soak at full size (1000 battles) on the sanitized test build.
soak: deps
	fuzz/soak.sh 1000

bench: build
	./build/release/bench/talvanor_bench

# The real programs timed against the floor of a battle process's work, and
# wartool's exact odds and ranking against the floor of a click, and replay pages
# and GIFs against the floor of a replay file.
speed: build
	bench/speed_ratios.sh build/release
	bench/odds_speed.sh build/release
	bench/replay_speed.sh build/release

# A hill of the demo armies and the hard suite in the game folder, exact (about
# 10 minutes on 2 cores); open build/release/game/hill/site/index.html.
HILL := build/release/game/hill
hill: build
	@if [ -f $(HILL)/hill.json ]; then echo "$(HILL) exists; remove it to build it afresh"; else \
	  cd build/release/game && ./wartool hill new hill --size 10 && \
	  ./wartool hill challenge hill suite/standard/*.war suite/hard/*.war; fi

clean:
	rm -rf build

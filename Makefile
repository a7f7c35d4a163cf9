# Two commands do all the set-up on a fresh Debian machine:
#   make play   installs what playing needs, builds the game, and starts the battle program in the game folder
#   make test   installs what the tests need too, builds with sanitizers, runs all tests, then every fuzz target briefly
# What playing needs (building the game), and what only the tests, the
# benchmarks and the fuzzing need on top of it.
PLAY_PACKAGES := build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libgif-dev libcli11-dev \
                 nettle-dev nlohmann-json3-dev vgabios
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool chromium python3-jsonschema \
                 parallel slurm-wlm munge
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)

.PHONY: deps deps-test play test build bench-build bench speed climb hard-suite fuzz soak hill clean

# Installs the missing ones of $(PACKAGES) (the packages playing needs unless given).
PACKAGES ?= $(PLAY_PACKAGES)
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

deps-test:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PLAY_PACKAGES) $(TEST_PACKAGES)"

# The game alone: programs, pictures and armies in build/release/game. The
# rules are built twice: first to record a profile of real battles, then with
# it (tools/profile_rules.sh).
build: deps
	@echo "Building the game in build/release (the game folder is build/release/game)"
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTALVANOR_TESTS=OFF -DTALVANOR_BENCH=OFF
	tools/profile_rules.sh build/release $(JOBS)
	cmake --build build/release -j $(JOBS)

play: build
	cd build/release/game && ./vostrel

test: deps-test
	@echo "Building the tests with AddressSanitizer and UBSan in build/test"
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTALVANOR_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	@echo "Running every test (ctest in build/test)"
	cd build/test && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

# The fuzz targets (clang 14 with libFuzzer), 20 seconds each; run
# fuzz/run_fuzzers.sh SECONDS for longer runs.
FUZZ_SECONDS ?= 20
TEST_FUZZ_SECONDS ?= 10
fuzz: deps-test
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	fuzz/run_fuzzers.sh $(FUZZ_SECONDS)

# The tournament soak at full size (1000 battles) on the sanitized test build.
soak: deps-test
	fuzz/soak.sh 1000

# The release build with the benchmarks (Google Benchmark).
bench-build: deps-test
	@echo "Building the game and the benchmarks in build/release"
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTALVANOR_TESTS=OFF -DTALVANOR_BENCH=ON
	tools/profile_rules.sh build/release $(JOBS)
	cmake --build build/release -j $(JOBS)

bench: bench-build
	./build/release/bench/talvanor_bench

# The real programs timed against the floor of a battle process's work, and
# wartool's exact odds and ranking against the floor of a click, replay pages
# and GIFs against the floor of a replay file, a ranking in shards against one
# run and a merge of 10,000 parts against reading them.
speed: bench-build
	bench/speed_ratios.sh build/release
	bench/odds_speed.sh build/release
	bench/replay_speed.sh build/release
	bench/shard_speed.sh build/release
	@if [ -n "$(CLIMB_MINUTES)" ]; then bench/evolve_climb.sh build/release --minutes $(CLIMB_MINUTES); fi

# The climb of every demo army under wartool evolve, CLIMB_MINUTES of search
# each (10 unless given; about two hours and a half in all on 2 cores), with
# the exact scores of what it found by wartool bench. make speed runs it too
# when CLIMB_MINUTES is given.
climb: build
	bench/evolve_climb.sh build/release --minutes $(or $(CLIMB_MINUTES),10)

# The hard suite's claims, by exact scores of wartool bench (about 10 minutes
# on 2 cores): every member above the best demo army on the standard suite,
# and the best demo army under 40 on the hard suite.
hard-suite: build
	bench/hard_suite.sh build/release

# A hill of the demo armies and the hard suite in the game folder, exact (about
# 10 minutes on 2 cores); open build/release/game/hill/site/index.html.
HILL := build/release/game/hill
hill: build
	@if [ -f $(HILL)/hill.json ]; then echo "$(HILL) exists; remove it to build it afresh"; else \
	  cd build/release/game && ./wartool hill new hill --size 10 && \
	  ./wartool hill challenge hill suite/standard/*.war suite/hard/*.war; fi

clean:
	rm -rf build

# The README's two commands, and the longer runs beside them. Each installs what is missing
# (scripts/install-deps), builds, and does its job.
BUILD ?= build
JOBS ?= $(shell nproc)
TSAN_BUILD ?= build-tsan
# The same checks against Qt 6.8 in a Debian 13 root (scripts/debian13-chroot).
DEBIAN13_BUILD ?= build-debian13
DEBIAN13_CMAKE_ARGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 15
FUZZERS = skin_parser_fuzz game_address_fuzz error_page_fuzz
# The benchmark's own client build, whose compiled-in operator is the bench site on this port.
BENCH_BUILD ?= build-bench
BENCH_PORT ?= 8740
BENCH_ARGS ?=
CMAKE_CONFIG = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVENHAL_WERROR=ON

.PHONY: all deps configure build test run clean format package sanitize fuzz fuzz-smoke soak bench \
        bench-deps bench-build bench-debian13 debian13 tidy

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_CONFIG) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# clang-tidy, the unit tests under the sanitizers, a short fuzzing run and the run against Qt 6.8
# first; the whole suite last, so that ctest's summary closes the output.
test: build tidy sanitize fuzz-smoke debian13
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# clang-tidy over the program's own code (.clang-tidy); a finding fails it.
tidy: build
	@scripts/tidy $(BUILD) $(JOBS)

run: build
	@scripts/run $(BUILD)

debian13: deps
	@JOBS=$(JOBS) scripts/debian13-chroot test $(DEBIAN13_BUILD) $(DEBIAN13_CMAKE_ARGS)

sanitize: deps
	@scripts/sanitize $(FUZZ_BUILD) $(TSAN_BUILD) $(JOBS)

$(FUZZ_BUILD)/build.ninja:
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) $(CMAKE_CONFIG) -DORVENHAL_FUZZ=ON \
	  -DORVENHAL_SANITIZE=ON >/dev/null

fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)

fuzz-smoke: fuzz-build
	@scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZERS)

fuzz: fuzz-build
	@scripts/fuzz $(FUZZ_BUILD) 600 $(FUZZERS)

# The long soak: 200 rounds of each kind, with the memory figures on standard error.
soak: build
	@cd tests/e2e && ORVENHAL_BUILD_DIR=$(abspath $(BUILD)) ORVENHAL_SOAK_ROUNDS=200 \
	  /usr/bin/python3 -m unittest -v test_soak

# The client against Chromium's app mode, side by side (bench/README.md); not part of `make test`.
bench-deps:
	@scripts/install-deps --bench

bench-build: bench-deps
	@cmake -S . -B $(BENCH_BUILD) $(CMAKE_CONFIG) -DORVENHAL_DEMO_OPERATOR_PORT=$(BENCH_PORT) \
	  -DORVENHAL_DEMO_PUBLISHER_PORT=$$(($(BENCH_PORT) + 1)) \
	  -DORVENHAL_OPERATOR_URL=http://127.0.0.1:$(BENCH_PORT) \
	  -DORVENHAL_PUBLISHER_URL=http://127.0.0.1:$$(($(BENCH_PORT) + 1)) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target orvenhal

bench: bench-build
	@PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/run.py --build $(BENCH_BUILD) $(BENCH_ARGS)

# The same with the client built and run in the Debian 13 root, on Qt WebEngine 6.8; its table
# goes to bench/results/debian13.md, the README keeps the one of this system's engine.
BENCH_DEBIAN13_BUILD ?= build-bench-debian13
bench-debian13: bench-deps
	@JOBS=$(JOBS) scripts/debian13-chroot build $(BENCH_DEBIAN13_BUILD) \
	  -DORVENHAL_DEMO_OPERATOR_PORT=$(BENCH_PORT) \
	  -DORVENHAL_DEMO_PUBLISHER_PORT=$$(($(BENCH_PORT) + 1)) \
	  -DORVENHAL_OPERATOR_URL=http://127.0.0.1:$(BENCH_PORT) \
	  -DORVENHAL_PUBLISHER_URL=http://127.0.0.1:$$(($(BENCH_PORT) + 1))
	@PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/run.py --build $(BENCH_DEBIAN13_BUILD) \
	  --debian13 --out bench/results/debian13.md --readme '' $(BENCH_ARGS)

package: build
	@cd $(BUILD) && cpack -G DEB

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(DEBIAN13_BUILD)

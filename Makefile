# The README's two commands. Each installs what is missing, builds, and does its job.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run package clean format

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	@scripts/run $(BUILD)

# The Debian package, in $(BUILD); its settings are in cmake/package.cmake.
package: build
	@cd $(BUILD) && cpack -G DEB

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h' '*.h.in')

clean:
	rm -rf $(BUILD)

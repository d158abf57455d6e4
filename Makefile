# The two commands of the README, the benchmarks, the fuzzers and the
# Debian package.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300

.PHONY: test demo bench fuzz package setup build clean

setup:
	@scripts/setup

build: setup
	cmake --preset test
	cmake --build --preset test -j $(JOBS)

test: build
	ctest --preset test -j $(JOBS)

# The demonstration runs from an optimised build without sanitizers.
demo: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@scripts/demo build/release/bin/demodvx

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@scripts/run-benchmarks build/bench/bin

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

# darvex_VERSION_amd64.deb in build/release/, from the optimised build.
package: setup
	cmake --preset release
	cmake --build --preset package -j $(JOBS)

clean:
	rm -rf build

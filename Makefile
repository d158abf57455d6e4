# The two commands of the README, and the benchmarks.
JOBS ?= $(shell nproc)

.PHONY: test demo bench setup build clean

setup:
	@scripts/setup

build: setup
	cmake --preset test
	cmake --build --preset test -j $(JOBS)

test: build
	ctest --preset test -j $(JOBS)

demo: build
	@if [ -x build/bin/demodvx ]; then cd build/demo && ../bin/demodvx; \
	else echo "The demonstration program is not built yet."; fi

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@scripts/run-benchmarks build/bench/bin

clean:
	rm -rf build

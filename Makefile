# The two commands of the README, and the benchmarks.
JOBS ?= $(shell nproc)
export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1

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

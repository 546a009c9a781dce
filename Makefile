# The commands the README names. `make test` is what CI runs.
BUILD   ?= build
BENCH   ?= build-bench
FUZZB   ?= build-fuzz
JOBS    ?= $(shell nproc)
FUZZ_SECONDS ?= 20
FUZZ_RUNS ?= 100000
CMAKE_FLAGS ?=

.PHONY: deps build test run bench fuzz-build fuzz-check fuzz format clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600
	$(MAKE) --no-print-directory fuzz-check

run: build
	@if [ -x $(BUILD)/vilo-app/vilo ]; then $(BUILD)/vilo-app/vilo; \
	else echo "vilo: the program's window is not built yet; the libraries and tests are ($(BUILD))."; fi

bench: deps
	cmake -S . -B $(BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVILO_BENCH=ON -DVILO_TESTS=OFF
	cmake --build $(BENCH) -j $(JOBS)
	@for b in $$(find $(BENCH) -name '*-bench' -type f -perm -u+x | sort); do echo "== $$b"; $$b; done

# The libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer). Any failure
# fails the target.
fuzz-build: deps
	CC=clang-16 CXX=clang++-16 cmake -S . -B $(FUZZB) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DVILO_FUZZ=ON -DVILO_TESTS=OFF
	cmake --build $(FUZZB) -j $(JOBS)

# Deterministic, for `make test`: every seed of the corpus, then FUZZ_RUNS inputs per target
# from a fixed seed.
fuzz-check: fuzz-build
	scripts/run-fuzz $(FUZZB) check $(FUZZ_RUNS)

# Fuzzing proper: each target for FUZZ_SECONDS over a working copy of its seed corpus.
fuzz: fuzz-build
	scripts/run-fuzz $(FUZZB) $(FUZZ_SECONDS)

# clang-format over every source, in place; `make test` fails on a file it would change.
format:
	@scripts/format

clean:
	rm -rf $(BUILD) $(BENCH) $(FUZZB)

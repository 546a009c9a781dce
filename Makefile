# The commands the README names. `make test` is what CI runs.
BUILD   ?= build
BENCH   ?= build-bench
FUZZB   ?= build-fuzz
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps build test run bench fuzz clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600

run: build
	@if [ -x $(BUILD)/vilo-app/vilo ]; then $(BUILD)/vilo-app/vilo; \
	else echo "vilo: the program's window is not built yet; the libraries and tests are ($(BUILD))."; fi

bench: deps
	cmake -S . -B $(BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVILO_BENCH=ON -DVILO_TESTS=OFF
	cmake --build $(BENCH) -j $(JOBS)
	@for b in $$(find $(BENCH) -name '*-bench' -type f -perm -u+x | sort); do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(BENCH) $(FUZZB)

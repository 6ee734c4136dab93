# make run  - install what is missing, build, start Tarvel
# make test - install what is missing, build, run every test
# make bench - Release build in build-release, every benchmark, one summary
# make bench-batch - tarvel-cli's batch mode against zint's, Release build
BUILD_DIR := build
BENCH_DIR := build-release

.PHONY: all deps build run test bench bench-batch clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/tarvel

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure

$(BENCH_DIR)/build.ninja: | deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) --target tarvel_bench
	$(BENCH_DIR)/tarvel_bench

# tarvel-cli's batch mode against zint's, side by side
bench-batch: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) --target tarvel-cli
	bash bench/batch_vs_zint.sh $(BENCH_DIR)/tarvel-cli

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR)

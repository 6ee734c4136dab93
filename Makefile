# make run  - install what is missing, build, start Tarvel
# make test - install what is missing, build, run every test
# make bench-batch - tarvel-cli's batch mode against zint's
BUILD_DIR := build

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

bench: build
	$(BUILD_DIR)/tarvel_bench

# tarvel-cli's batch mode against zint's, side by side
bench-batch: build
	bash bench/batch_vs_zint.sh $(BUILD_DIR)/tarvel-cli

clean:
	rm -rf $(BUILD_DIR)

# make run  - install what is missing, build, start Tarvel
# make test - install what is missing, build, run every test
# make bench - Release build in build-release, every benchmark, one summary
# make install [PREFIX=/usr/local] [DESTDIR=...] - build, then install
# make uninstall - remove what the last install from this build wrote
BUILD_DIR := build
BENCH_DIR := build-release
PREFIX ?= /usr/local

.PHONY: all deps build run test bench install uninstall clean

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

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

uninstall:
	cmake -DMANIFEST=$(abspath $(BUILD_DIR))/install_manifest.txt -P data/uninstall.cmake

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR)

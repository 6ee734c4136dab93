# make run      - install what is missing for building and running, build the
#                window alone, start it
# make test     - install everything that is missing, build, run every test
# make bench    - Release build in build-release, every benchmark, one summary
# make install [PREFIX=/usr/local] [DESTDIR=...] - Release build (build-install), installed stripped
# make uninstall - remove what the last install from this build wrote
# make sanitize - the test suite under AddressSanitizer and UBSan (build-sanitize)
# make fuzz     - build the fuzz targets with clang (build-fuzz) and run each
#                 for FUZZ_SECONDS seconds
# make bench-batch - tarvel-cli's batch mode against zint's, Release build
# make bench-qr-sizes - the QR Code versions Tarvel and libzint choose for a
#                 corpus at each level, as a table
# make bench-dm-sizes - the Data Matrix codewords Tarvel, libzint and libdmtx
#                 need for a corpus, as a table
# make lint     - build with warnings as errors (build-lint), clang-tidy over
#                 the program's sources, clang-format over the lines changed
#                 since FORMAT_BASE
# TARVEL_WERROR=ON (CI sets it) builds `make build` and `make test` with
# warnings as errors.
BUILD_DIR := build
BENCH_DIR := build-release
INSTALL_DIR := build-install
SANITIZE_DIR := build-sanitize
# Lets ccache share results between checkouts in other folders.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
FUZZ_DIR := build-fuzz
LINT_DIR := build-lint
# Warnings as errors in build/ (ON or OFF); a build directory configured
# the other way is configured again.
TARVEL_WERROR ?= OFF
# The format (.clang-format) holds for the lines changed after this commit,
# the one the format was made at; older lines keep their layout until they
# change.
FORMAT_BASE := 6547beae10ea95912f5c6945f0e21ad0cea48584
FUZZ_SECONDS ?= 180
PREFIX ?= /usr/local
# Where `make run` starts the program: its export lands in the folder it
# was started in, which should not be the checkout.
RUN_DIR ?= $(HOME)/Tarvel

# Leaks of third-party libraries only; see the file.
SANITIZER_ENV := LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1

.PHONY: all deps deps-run build run test bench bench-batch bench-qr-sizes bench-dm-sizes install uninstall sanitize fuzz-build fuzz fuzz-ci lint clean
all: build

deps:
	@bash scripts/install-deps.sh

deps-run:
	@bash scripts/install-deps.sh --run

# One build directory for both: `make run` makes it without the tests (their
# libraries may be missing), `make build` and `make test` turn them on in it,
# and set TARVEL_WERROR as asked.
build: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ] || grep -q '^TARVEL_TESTS:BOOL=OFF' $(BUILD_DIR)/CMakeCache.txt || \
		! grep -q '^TARVEL_WERROR:BOOL=$(TARVEL_WERROR)$$' $(BUILD_DIR)/CMakeCache.txt; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DTARVEL_TESTS=ON -DTARVEL_WERROR=$(TARVEL_WERROR); fi
	cmake --build $(BUILD_DIR)

run: deps-run
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DTARVEL_TESTS=OFF
	cmake --build $(BUILD_DIR) --target tarvel
	mkdir -p "$(RUN_DIR)" && cd "$(RUN_DIR)" && "$(CURDIR)/$(BUILD_DIR)/tarvel"

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure

$(BENCH_DIR)/build.ninja: | deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) --target tarvel_bench
	$(BENCH_DIR)/tarvel_bench

# tarvel-cli's batch mode against zint's, side by side
bench-batch: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) --target tarvel-cli tarvel_batch_floor
	bash bench/batch_vs_zint.sh $(BENCH_DIR)/tarvel-cli $(BENCH_DIR)/tarvel_batch_floor

# The versions of QR Code symbols, Tarvel's next to libzint's
bench-qr-sizes: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) --target tarvel_bench
	$(BENCH_DIR)/tarvel_bench --qr-sizes

# The data codewords of Data Matrix symbols, Tarvel's next to libzint's and libdmtx's
bench-dm-sizes: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) --target tarvel_bench
	$(BENCH_DIR)/tarvel_bench --dm-sizes

# Installs a Release build without the tests, stripped: what a user runs,
# built from what running needs alone.
install: deps-run
	@[ -f $(INSTALL_DIR)/build.ninja ] || cmake -S . -B $(INSTALL_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEL_TESTS=OFF
	cmake --build $(INSTALL_DIR) --target tarvel tarvel-cli tarvel_library
	cmake --install $(INSTALL_DIR) --prefix $(PREFIX) --strip

uninstall:
	cmake -DMANIFEST=$(abspath $(INSTALL_DIR))/install_manifest.txt -P data/uninstall.cmake

$(SANITIZE_DIR)/build.ninja: | deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DTARVEL_SANITIZE=ON

sanitize: deps $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure

$(FUZZ_DIR)/build.ninja: | deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DTARVEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++

fuzz-build: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) --target fuzzers

fuzz: fuzz-build
	bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The short pass of CI: ten seconds per target from a scratch copy of the
# seed corpus.
fuzz-ci: fuzz-build
	bash scripts/fuzz.sh $(FUZZ_DIR) 10 --scratch

# The program's own sources (not the tests) built with warnings as errors,
# then checked: the format of the lines changed since FORMAT_BASE, and
# clang-tidy (.clang-tidy) on every file, any finding failing.
lint: deps
	@if [ ! -f $(LINT_DIR)/build.ninja ] || ! grep -q '^TARVEL_WERROR:BOOL=ON$$' $(LINT_DIR)/CMakeCache.txt; then \
		cmake -S . -B $(LINT_DIR) -G Ninja -DTARVEL_TESTS=OFF -DTARVEL_WERROR=ON; fi
	cmake --build $(LINT_DIR)
	bash scripts/check-format.sh $(FORMAT_BASE)
	bash scripts/tidy.sh $(LINT_DIR)

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(LINT_DIR)

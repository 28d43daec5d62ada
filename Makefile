# Two entry points for a fresh Debian 12 machine: `make run` and `make test`.
# Both builds treat warnings as errors (SCRIBLOG_WERROR, off in a plain cmake build).

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
GENERATOR  ?= Ninja
JOBS       ?= $(shell nproc)

.PHONY: run test build build-sanitize deps format format-check bench soak fuzz package clean

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIBLOG_WERROR=ON

$(BUILD_SAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_SAN) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DSCRIBLOG_SANITIZE=ON \
		-DSCRIBLOG_WERROR=ON

# A tree configured by hand keeps its own cache: warnings are made errors there too.
WERROR_ON = grep -q '^SCRIBLOG_WERROR:BOOL=ON$$' $(1)/CMakeCache.txt || cmake -S . -B $(1) -DSCRIBLOG_WERROR=ON

build: deps $(BUILD)/build.ninja
	@$(call WERROR_ON,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

build-sanitize: deps $(BUILD_SAN)/build.ninja
	@$(call WERROR_ON,$(BUILD_SAN))
	cmake --build $(BUILD_SAN) -j $(JOBS)

run: build
	$(BUILD)/bin/scriblog

test: build build-sanitize format-check
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(BUILD_SAN) --output-on-failure --no-tests=error -j $(JOBS)

# The Debian package, scriblog_<version>_amd64.deb in $(BUILD), from the plain build.
package: build
	cd $(BUILD) && cpack -G DEB

# Timing programs: the log's table paths, the document's open, save and exports at 10,000,
# 100,000 and 1,000,000 QSOs, the window with a million QSOs, and open + save against Miller.
BENCH_RUNS ?= 5
bench: build
	$(BUILD)/bin/scriblog_bench
	$(BUILD)/bin/scriblog_journal_bench
	$(BUILD)/bin/scriblog_live_bench
	$(BUILD)/bin/scriblog_undo_bench
	$(BUILD)/bin/scriblog_document_bench --runs $(BENCH_RUNS)
	$(BUILD)/bin/scriblog_window_bench --runs $(BENCH_RUNS)
	bench/miller_compare.sh 1000000 $(BENCH_RUNS) $(BUILD)

# The journal's kill loop, longer than the 20 rounds the tests run.
SOAK_ROUNDS ?= 200
soak: build
	$(BUILD)/bin/journal_soak --rounds $(SOAK_ROUNDS)

# Fuzz targets of every reader of outside bytes (clang and libFuzzer), each for FUZZ_SECONDS.
BUILD_FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps.sh fuzz
	cmake -S . -B $(BUILD_FUZZ) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DSCRIBLOG_FUZZ=ON -DSCRIBLOG_TESTS=OFF -DSCRIBLOG_WERROR=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) -t fuzzers
	scripts/run-fuzz.sh $(BUILD_FUZZ)/bin $(FUZZ_SECONDS)

SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format: deps
	clang-format -i $(SOURCES)

format-check: deps
	clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ)

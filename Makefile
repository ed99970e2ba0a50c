# make play   builds and starts the game in a window
# make test   builds and runs every test
# make bench  builds and runs the benchmarks
# make server builds and starts the leaderboard server (ARGS="--listen 127.0.0.1:8080 ...")
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build play test bench sanitize clean format server

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

play: build
	./$(BUILD)/app/tamurun $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	./$(BUILD)/bench/tamurun_bench

server: configure
	@cmake --build $(BUILD) -j$(JOBS) --target tamurun-server
	./$(BUILD)/server/tamurun-server $(ARGS)

# The CI pass: AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
sanitize: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTR_SANITIZE=ON -DTR_WERROR=ON > /dev/null
	@cmake --build build-asan -j$(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD) build-asan

# Rewrites every tracked C++ file to .clang-format (CI checks it).
format:
	@bash tools/check-format.sh --fix

# make play   builds and starts the game in a window
# make test   builds and runs every test
# make bench  builds and runs the benchmarks
# make fuzz   builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS
# make server builds and starts the leaderboard server (ARGS="--listen 127.0.0.1:8080 ...")
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

FUZZ_SECONDS ?= 30

.PHONY: all deps configure build play test bench sanitize clean format server fuzz fuzz-server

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
	./$(BUILD)/server/tamurun_server_bench

# libFuzzer on the leaderboard's request parser under ASan+UBSan, for FUZZ_SECONDS (new inputs stay
# in the build folder; the seeds are server/fuzz/corpus).
fuzz-server: deps
	@mkdir -p $(BUILD)/fuzz-server/corpus
	clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. \
	  server/fuzz/RequestFuzz.cpp server/Protocol.cpp server/Week.cpp server/http/StaticFiles.cpp -o $(BUILD)/fuzz-server/request_fuzz
	cp -n server/fuzz/corpus/* $(BUILD)/fuzz-server/corpus/
	$(BUILD)/fuzz-server/request_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4200 -print_final_stats=1 $(BUILD)/fuzz-server/corpus

server: configure
	@cmake --build $(BUILD) -j$(JOBS) --target tamurun-server
	./$(BUILD)/server/tamurun-server $(ARGS)

# The CI pass: AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
sanitize: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTR_SANITIZE=ON -DTR_WERROR=ON > /dev/null
	@cmake --build build-asan -j$(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

# The readers of outside input under libFuzzer, ASan and UBSan (build-fuzz/, clang).
fuzz: deps fuzz-server
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTR_FUZZ=ON -DTR_BUILD_SDL=OFF > /dev/null
	@cmake --build build-fuzz -j$(JOBS) --target tr_fuzzers
	@bash tools/fuzz.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz

# Rewrites every tracked C++ file to .clang-format (CI checks it).
format:
	@bash tools/check-format.sh --fix

# make play   installs what building the game needs, builds the game alone, starts it in a window
# make test   installs what the tests need too, builds everything (the web build too), runs every test
# make bench  builds and runs the benchmarks
# make web    builds the game for the browser into build-web/web/site
# make serve  builds it and serves it on the local network
# make fuzz   builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS
# make server builds and starts the leaderboard server (ARGS="--listen 127.0.0.1:8080 ...")
BUILD ?= build
WEB_BUILD ?= build-web
SITE = $(WEB_BUILD)/web/site
PORT ?= 8080
# Debian's Emscripten finds its JavaScript optimizer's parser (node-acorn) here.
export NODE_PATH := /usr/share/nodejs
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

FUZZ_SECONDS ?= 30

.PHONY: all deps deps-play configure configure-play build play test bench sanitize clean format server fuzz fuzz-server web serve

all: build

deps:
	@bash tools/install-deps.sh

deps-play:
	@bash tools/install-deps.sh play

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DTR_WEB_BUILD=$(abspath $(WEB_BUILD)) > /dev/null

configure-play: deps-play
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DTR_WEB_BUILD=$(abspath $(WEB_BUILD)) > /dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Only the game: no tests, benchmarks, server or web build.
play: configure-play
	@cmake --build $(BUILD) -j$(JOBS) --target tamurun
	./$(BUILD)/app/tamurun $(ARGS)

test: build web
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The web build's figures follow the native ones; without Emscripten, node or Chromium they are
# skipped with a message.
bench: build
	./$(BUILD)/bench/tamurun_bench --benchmark_out=$(BUILD)/bench.json --benchmark_out_format=json
	./$(BUILD)/server/tamurun_server_bench
	./$(BUILD)/server/tamurun_proof_bench
	@if ! command -v emcc >/dev/null || ! command -v node >/dev/null; then \
	  echo "Web build benchmarks skipped: no emscripten or node (make deps installs them)"; \
	else $(MAKE) --no-print-directory web && node tests/web/bench.mjs --native $(BUILD)/bench.json --site $(SITE); fi

# The browser build: the game's code through Emscripten, the page's pictures drawn by the native build,
# the service worker stamped with the build's version (a hash of the files it keeps), and gzip and
# Brotli copies for servers that send compressed files where the browser takes them.
WEB_KEPT = index.html shell.js tamurun.js tamurun.wasm manifest.webmanifest turn-phone.png loading.png icon-192.png icon-512.png icon-maskable-512.png
web: build
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(WEB_BUILD) -j$(JOBS)
	@./$(BUILD)/web/tamurun_webart . $(SITE)
	@v=$$(cd $(SITE) && cat $(WEB_KEPT) | sha256sum | cut -c1-16) && sed "s/@TR_VERSION@/$$v/" web/sw.js > $(SITE)/sw.js.new && \
	  if cmp -s $(SITE)/sw.js.new $(SITE)/sw.js; then rm $(SITE)/sw.js.new; else mv $(SITE)/sw.js.new $(SITE)/sw.js; fi
	@cd $(SITE) && for f in index.html shell.js sw.js tamurun.js tamurun.wasm manifest.webmanifest; do \
	  if [ ! -e $$f.br ] || [ $$f -nt $$f.br ]; then gzip -9 -n -k -f $$f && brotli -q 11 -k -f $$f; fi; done

# The leaderboard server serves the page beside its functions; without it, a plain static server.
serve: web
	@if [ -x $(BUILD)/server/tamurun-server ]; then \
	  echo "Open http://<this machine's address>:$(PORT)/ on a phone on the same network:"; \
	  hostname -I 2>/dev/null | tr ' ' '\n' | grep -E '^[0-9.]+$$' | sed 's|.*|  http://&:$(PORT)/|'; \
	  ./$(BUILD)/server/tamurun-server --listen 0.0.0.0:$(PORT) --web-root $(SITE) --database $(BUILD)/leaderboard.db; \
	else node tests/web/serve.mjs --site $(SITE) --port $(PORT); fi


server: configure
	@cmake --build $(BUILD) -j$(JOBS) --target tamurun-server
	./$(BUILD)/server/tamurun-server $(ARGS)

# The CI pass: AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
sanitize: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTR_SANITIZE=ON -DTR_WERROR=ON > /dev/null
	@cmake --build build-asan -j$(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

# The readers of outside input under libFuzzer, ASan and UBSan (build-fuzz/, clang): every target of
# fuzz/, the leaderboard server's request parser among them; `make fuzz-server` runs only that one.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTR_FUZZ=ON -DTR_BUILD_SDL=OFF > /dev/null
	@cmake --build build-fuzz -j$(JOBS) --target tr_fuzzers
	@bash tools/fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-server:
	@$(MAKE) --no-print-directory fuzz FUZZ_TARGETS=fuzz_request

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(WEB_BUILD)

# Rewrites every tracked C++ file to .clang-format (CI checks it).
format:
	@bash tools/check-format.sh --fix

# The two set-up commands are `make play` and `make test`; both install what a fresh machine lacks.
JOBS ?= $(shell nproc)
.DEFAULT_GOAL := help
PLAY_ARGS ?=

.PHONY: help play play-dev install test bench bench-check bench-build fuzz fuzz-long deps format clean levels sounds screenshots web web-dev serve-web serve-web-dev test-web web-figures web-deps

# `make` alone lists what there is; it installs and builds nothing.
help:
	@echo "make play      build and run the game (headless, with the bot, where there is no display)"
	@echo "make play-dev  the same as a development build: level picker, S/F win and lose, --level, --watch, F1 inspector"
	@echo "make test      build and pass the tests (Debug, AddressSanitizer and UBSan)"
	@echo "make levels    regenerate the levels from assets/LevelShapes; make sounds the sounds"
	@echo "make screenshots  render docs/screenshots/ headless"
	@echo "make bench     run the benchmarks (Release), ending with the figures table; make bench-check compares ratios"
	@echo "make fuzz      build the fuzz targets (clang, libFuzzer); make fuzz-long runs each for FUZZ_SECONDS (600)"
	@echo "make web       build the phone page into build/web; make serve-web serves it, make test-web tests it"
	@echo "make serve-web-dev  the development page, applying content saved under assets/ (open it with ?watch)"
	@echo "make format    clang-format the sources"
	@echo "make install   install the players, the content and the framework under PREFIX (default ~/velmora)"
	@echo "make clean     remove build/"
	@echo "Each target installs the Debian packages it needs first."

deps:
	@scripts/install-deps.sh

build/dev/build.ninja: | deps
	cmake -S . -B build/dev -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_DEVELOPMENT=ON -DVELMORA_TESTS=OFF

# A development build of the player: PLAY_ARGS="--level 5 --watch" and the like.
play-dev: deps build/dev/build.ninja
	cmake --build build/dev -j $(JOBS) --target candy velmora
ifneq ($(DISPLAY)$(WAYLAND_DISPLAY),)
	build/dev/apps/candy $(PLAY_ARGS)
else
	build/dev/apps/candy --headless --autoplay 3 --data-dir build/play-data $(PLAY_ARGS)
endif

build/release/build.ninja: | deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF

# The test build keeps line tables only (-g1): the sanitizers' reports still name file and line, and the build
# takes about a tenth less CPU and a fifth less disk. For a debugger's full view, configure with -g instead.
build/test/build.ninja: | deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1

# The players, the content and the framework's libraries, headers and CMake package, for games of their own
# (`velmora new-game`).
PREFIX ?= $(HOME)/velmora
install: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target candy velmora
	cmake --install build/release --prefix $(PREFIX)

play: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target candy velmora
ifneq ($(DISPLAY)$(WAYLAND_DISPLAY),)
	build/release/apps/candy $(PLAY_ARGS)
else
	@echo "No display here: the bot plays three levels headless."
	build/release/apps/candy --headless --autoplay 3 --data-dir build/play-data $(PLAY_ARGS)
	@echo "To play yourself, run 'make play' where a display is available (DISPLAY set): drag over the candy with the mouse or a finger."
endif

test: deps build/test/build.ninja
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

# Regenerates the candy levels from assets/LevelShapes and counts them into GameSettings.
levels: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target levels

# Regenerates the game's sounds into assets/Sounds.
sounds: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target sounds

# Renders docs/screenshots/ (start, licking, cracking, success, settings, a landscape window, a tablet, the kit) headless.
screenshots: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target candy
	scripts/screenshots.sh build/release/apps/candy docs/screenshots

bench-build:
	@scripts/install-deps.sh --bench
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON
	cmake --build build/bench -j $(JOBS)

# Every benchmark, then one table: each figure, ours, its anchor from the same run, and the ratio.
bench: bench-build
	for b in build/bench/bench/*Bench; do $$b; done
	python3 bench/figures.py build/bench

# Fails when a ratio of that table is more than 20 % worse than bench/expected-ratios.json records
# (after a change that is meant to move a figure: python3 bench/figures.py build/bench --record bench/expected-ratios.json).
bench-check: bench-build
	python3 bench/figures.py build/bench --check bench/expected-ratios.json

fuzz:
	@scripts/install-deps.sh --fuzz
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVELMORA_TESTS=OFF -DVELMORA_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (default 10 minutes), FUZZ_PARALLEL at a time; findings are left in
# build/fuzz/crashes/<Target>-crash-..., and a line per target says how many runs it made.
FUZZ_SECONDS ?= 600
FUZZ_PARALLEL ?= 2
fuzz-long: fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_PARALLEL=$(FUZZ_PARALLEL) FUZZ_TARGETS="$(FUZZ_TARGETS)" scripts/fuzz-long.sh

# The game as a web page: build/web (release) and build/web-dev (development build: level picker, bot hooks).
# Emscripten's JavaScript optimiser loads acorn from Debian's shared Node.js modules.
WEB_ENV = NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8080

web-deps:
	@scripts/install-web-deps.sh
	@$(WEB_ENV) scripts/web/build-deps.sh

build/web-build/%/build.ninja: | web-deps
	$(WEB_ENV) emcmake cmake -S . -B build/web-build/$* -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF \
	  -DVELMORA_DEVELOPMENT=$(if $(filter dev,$*),ON,OFF)

web: web-deps build/web-build/release/build.ninja
	$(WEB_ENV) cmake --build build/web-build/release -j $(JOBS) --target candy
	scripts/web/assemble.sh build/web-build/release build/web

web-dev: web-deps build/web-build/dev/build.ninja
	$(WEB_ENV) cmake --build build/web-build/dev -j $(JOBS) --target candy
	scripts/web/assemble.sh build/web-build/dev build/web-dev

# Our own small server: the build's brotli or gzip copies with Content-Encoding, the right MIME types, ETags.
serve-web: web
	/usr/bin/python3 tools/pageserver/serve.py build/web --port $(WEB_PORT)

# The development page following assets/: open http://127.0.0.1:$(WEB_PORT)/?watch and save content there.
serve-web-dev: web-dev
	/usr/bin/python3 tools/pageserver/serve.py build/web-dev --port $(WEB_PORT) --watch assets

test-web: web web-dev
	node --test web/tests/page.test.mjs web/tests/analytics.test.mjs web/tests/reload.test.mjs web/tests/inspector.test.mjs

# Page bytes, time to the first interactive frame and frame times in headless chromium (figures, not tests).
web-figures: web web-dev
	node web/tests/figures.mjs

format:
	find src apps tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

# The two set-up commands are `make play` and `make test`; both install what a fresh machine lacks.
JOBS ?= $(shell nproc)
PLAY_ARGS ?=

.PHONY: play test bench fuzz deps format clean levels web web-dev serve-web test-web web-figures web-deps

deps:
	@scripts/install-deps.sh

build/release/build.ninja: | deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF

build/test/build.ninja: | deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON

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

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	for b in build/bench/bench/*Bench; do $$b; done

fuzz:
	@scripts/install-deps.sh --fuzz
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVELMORA_TESTS=OFF -DVELMORA_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)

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

test-web: web web-dev
	node --test web/tests/page.test.mjs

# Page bytes, time to the first interactive frame and frame times in headless chromium (figures, not tests).
web-figures: web web-dev
	node web/tests/figures.mjs

format:
	find src apps tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

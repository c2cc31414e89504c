# The two commands a newcomer needs: `make run` and `make test`.
PRESET ?= release
TEST_PRESET ?= debug
JOBS ?= $(shell nproc)
APP = build/$(PRESET)/src/modshelf
TOUR = assets/scripts/tour.script

.PHONY: run test deps build build-app build-test sanitize clean bench bench-large bench-hostile catalogue test-armhf test-arm64 fuzz soak install package

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Only the executable and what it links: the tests and benchmarks are for `make test`/`make bench`.
build-app: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target modshelf

build-test: deps
	@cmake --preset $(TEST_PRESET) >/dev/null
	@cmake --build --preset $(TEST_PRESET) -j $(JOBS)

# A window where there is a display; otherwise the headless guided tour with screenshots. The
# executable finds the checkout's assets from its own location.
run: build-app
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(APP); \
	else \
	  echo "modshelf: no display; running the headless guided tour (screenshots in build/tour/shots)"; \
	  rm -rf build/tour && mkdir -p build/tour/shots && \
	  $(APP) --headless --window-size 1920x1080 --data build/tour/data \
	    --pictures build/tour/pictures --screenshots build/tour/shots --opener echo --script $(TOUR); \
	fi

# `make install PREFIX=DIR` (default /usr/local; DESTDIR is honoured): the executable, its
# assets in share/modshelf, the desktop entry, the icon and the add-on files' MIME types.
PREFIX ?= /usr/local
install: build-app
	@DESTDIR="$(DESTDIR)" cmake --install build/$(PRESET) --prefix "$(PREFIX)"

# The Debian package (CPack, dependencies from dpkg-shlibdeps) in build/$(PRESET).
package: build-app
	@cd build/$(PRESET) && { cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }; } && \
	  sed -n 's/^CPack: - package: \(.*\) generated\.$$/modshelf: the package is \1/p' cpack.log

test: build-test
	@ctest --preset $(TEST_PRESET)

sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize

# Redraws the bundled catalogue (pictures, add-on files, skins, translations, the catalogue
# document) from tools/catalogue/catalogue.json; its output is committed. Then writes the
# folder a static web host serves (CATALOGUE_OUT), signed with the key in the file
# CATALOGUE_KEY or the variable named by CATALOGUE_KEY_ENV (unsigned without either).
CATALOGUE_OUT ?= build/catalogue
catalogue: deps
	@/usr/bin/python3 -B tools/catalogue/generate.py
	@/usr/bin/python3 -B tools/catalogue/publish.py --out $(CATALOGUE_OUT) \
	  $(if $(CATALOGUE_KEY),--key $(CATALOGUE_KEY)) $(if $(CATALOGUE_KEY_ENV),--key-env $(CATALOGUE_KEY_ENV))

# The debug suite cross-built for Arm and run under qemu user emulation: 32-bit (armhf) and
# 64-bit (arm64, aarch64: nearly every phone in use today). The native tour runs first: the
# emulated tour's screenshots are compared with its own. ROAD_ONLY=1 builds only the
# executable and runs only the road tests (the app end to end, the tour compared), as CI
# does for one of the two (see .ci/run).
ROAD_ONLY ?=
define arm_stage
	@bash tools/install-deps.sh tools/packages.txt tools/packages-$(1).txt
	@ctest --preset debug -R '^road\.tour_of_the_bundled_catalogue$$'
	@cmake --preset $(1) >/dev/null
	@cmake --build --preset $(1) -j $(JOBS) $(if $(ROAD_ONLY),--target modshelf modshelf_compare_shots)
	@ctest --preset $(1) $(if $(ROAD_ONLY),-R '^road\.')
endef
test-armhf: build-test
	$(call arm_stage,armhf)
test-arm64: build-test
	$(call arm_stage,arm64)

# Every benchmark and its baselines (a bare SDL program, cat, dd), pinned to BENCH_CPUS and
# repeated, as one table of medians and ratios; BENCH_ARGS passes more (e.g. --before DIR).
BENCH_CPUS ?= 2,3
bench: build
	@/usr/bin/python3 -B bench/table.py --build build/$(PRESET) --cpus $(BENCH_CPUS) --out build/$(PRESET)/bench-table.md $(BENCH_ARGS)

# The catalogues at 26, 2,600, 10,000 and 100,000 mods and 30 and 3,000 skins (bench/README.md).
bench-large: build
	@/usr/bin/python3 -B bench/large_catalogue.py --build build/$(PRESET) --cpus $(BENCH_CPUS) --out build/$(PRESET)/large-table.md $(BENCH_ARGS)

# Peak memory and time of each hostile catalogue case, through validate and the app.
bench-hostile: build
	@/usr/bin/python3 -B tests/app/hostile/hostile_catalogue.py build/$(PRESET)/src/modshelf . build/$(PRESET)/hostile \
	  --address-space-mb 4096 --table build/$(PRESET)/hostile-table.md

# Each libFuzzer harness for FUZZ_SECONDS on its corpus (fuzz/corpus/<name>, read only);
# new inputs go to build/fuzz/corpus/<name>, crashes to build/fuzz/findings/<name>.
FUZZ_SECONDS ?= 60
FUZZ_HARNESSES = network_settings string_table script scene prefab activation theme catalogue_document
fuzz: deps
	@bash tools/install-deps.sh tools/packages-fuzz.txt
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@for h in $(FUZZ_HARNESSES); do \
	  mkdir -p build/fuzz/corpus/$$h build/fuzz/findings/$$h; \
	  echo "fuzz: $$h for $(FUZZ_SECONDS) s"; \
	  build/fuzz/fuzz/fuzz_$$h -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=build/fuzz/findings/$$h/ build/fuzz/corpus/$$h fuzz/corpus/$$h \
	    || { echo "fuzz: $$h found a crash; see build/fuzz/findings/$$h"; exit 1; }; \
	done

# The soak at length, under the sanitizers: SOAK_LAPS laps of SOAK_ACTIONS random actions
# in each language and theme, drawn at SOAK_WINDOW (the suite's soak runs shorter and smaller).
SOAK_LAPS ?= 10
SOAK_ACTIONS ?= 1000
SOAK_WINDOW ?= 640x360
SOAK_RUNS = en:dark:1 de:light:2 fr:dark:3 es:light:4 pt-BR:dark:5 ru:light:6
soak: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@for run in $(SOAK_RUNS); do \
	  lang=$${run%%:*}; rest=$${run#*:}; theme=$${rest%%:*}; seed=$${rest#*:}; \
	  echo "soak: $$lang, $$theme theme, $(SOAK_LAPS) laps of $(SOAK_ACTIONS) actions"; \
	  mkdir -p build/soak; status=0; \
	  sh tests/soak/run.sh build/sanitize/modshelf-run $(CURDIR) build/soak/$$lang-$$theme $$lang $$theme $$seed \
	    $(SOAK_LAPS) $(SOAK_ACTIONS) $(SOAK_WINDOW) >build/soak/$$lang-$$theme.log 2>&1 || status=$$?; \
	  grep -v '^\[' build/soak/$$lang-$$theme.log; \
	  [ $$status -eq 0 ] || { echo "soak: failed, see build/soak/$$lang-$$theme.log"; exit 1; }; \
	done

clean:
	rm -rf build

# The two commands a newcomer needs: `make run` and `make test`.
PRESET ?= release
TEST_PRESET ?= debug
JOBS ?= $(shell nproc)
APP = build/$(PRESET)/src/modshelf
TOUR = assets/scripts/tour.script

.PHONY: run test deps build build-test sanitize clean bench catalogue

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

build-test: deps
	@cmake --preset $(TEST_PRESET) >/dev/null
	@cmake --build --preset $(TEST_PRESET) -j $(JOBS)

# A window where there is a display; otherwise the headless guided tour with screenshots.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(APP) --assets assets; \
	else \
	  echo "modshelf: no display; running the headless guided tour (screenshots in build/tour)"; \
	  mkdir -p build/tour && $(APP) --assets assets --headless --script $(TOUR) --screenshots build/tour; \
	fi

test: build-test
	@ctest --preset $(TEST_PRESET)

sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize

# Redraws the bundled catalogue (pictures, add-on files, skins, translations, the grids of the
# catalogue scenes) from tools/catalogue/catalogue.json; its output is committed.
catalogue: deps
	@/usr/bin/python3 -B tools/catalogue/generate.py

# Every benchmark and its baselines (a bare SDL program, cat, dd), pinned to BENCH_CPUS and
# repeated, as one table of medians and ratios; BENCH_ARGS passes more (e.g. --before DIR).
BENCH_CPUS ?= 2,3
bench: build
	@/usr/bin/python3 -B bench/table.py --build build/$(PRESET) --cpus $(BENCH_CPUS) --out build/$(PRESET)/bench-table.md $(BENCH_ARGS)

clean:
	rm -rf build

# Vindolo: the entry points. `make run` and `make test` are all a newcomer needs;
# both install the Debian packages that are missing first.

DEST      ?= build/vindolo
BUILD     ?= build/main
ASAN      ?= build/asan
JOBS      ?= $(shell nproc)
CMAKE_GEN  = -G Ninja

.PHONY: all setup build install run test test-main test-asan shots bench fuzz deb clean

all: build

setup:
	@scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(EXTRA_CMAKE)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

install: build
	scripts/install.sh $(BUILD) "$(DEST)"

run: install
	@scripts/run.sh "$(DEST)"

# The Debian package, build/main/package/vindolo_<version>_<arch>.deb, checked by the validators.
deb: build
	scripts/deb.sh $(BUILD)

# Warnings are errors here: CI runs this target.
test: setup
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINDOLO_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVINDOLO_WERROR=ON -DVINDOLO_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)
	scripts/test.sh $(ASAN) "sanitizers"
	scripts/test.sh $(BUILD) "main build"

shots: build
	scripts/shots.sh $(BUILD) build/shots

bench: install
	scripts/bench.sh $(BUILD) "$(DEST)"

# Each libFuzzer target for FUZZ_SECONDS (60 unless given), e.g. make fuzz FUZZ_SECONDS=600
fuzz: setup
	scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build

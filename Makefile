# The entry point: `make run` and `make test` install what is missing, build and go.
BUILD      ?= build
ASAN_BUILD ?= build-asan
SOFT_BUILD ?= build-soft
JOBS       ?= $(shell nproc)

PACKAGES = cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev \
           qt6-base-dev qt6-base-dev-tools libgl-dev \
           xvfb xauth fonts-dejavu-core locales-all \
           libcli11-dev nlohmann-json3-dev libeigen3-dev clang-format clang \
           poppler-utils

SUDO = $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: all deps configure build run test test-stress test-asan test-soft bench screenshots format format-check qt-free-check clean

all: build

# Installs only the packages that are missing, so a second run needs no network.
deps:
	@missing=""; for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the program, not the tests, the batch tool or the tools.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestrum
	./$(BUILD)/kestrum

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The window tests 20 times in a row while two busy processes load both cores.
test-stress: build
	tools/stress-window-tests.sh $(BUILD) 20

# Built with Clang, so that CI builds with both compilers.
test-asan: deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKESTRUM_SANITIZE=ON \
	    -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The core and batch-tool tests with the software extended arithmetic in place of the x87's.
test-soft: deps
	cmake -S . -B $(SOFT_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUM_GUI=OFF -DKESTRUM_SOFT_EXTENDED=ON
	cmake --build $(SOFT_BUILD) -j $(JOBS)
	cd $(SOFT_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BENCH=ON -DKESTRUM_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	cmake --build build-bench --target run_benchmarks

screenshots: build
	cmake --build $(BUILD) --target screenshots

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# The folders below the windows stay free of Qt.
qt-free-check:
	tools/check-qt-free.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(SOFT_BUILD) build-bench

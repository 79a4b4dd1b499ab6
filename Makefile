# The entry point: `make run` and `make test` install what is missing, build and go.
BUILD      ?= build
ASAN_BUILD ?= build-asan
SOFT_BUILD ?= build-soft
WINDOWS_BUILD ?= build-windows
ARM64_BUILD   ?= build-arm64
JOBS       ?= $(shell nproc)

PACKAGES = cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev \
           qt6-base-dev qt6-base-dev-tools libgl-dev \
           xvfb xauth fonts-dejavu-core locales-all \
           libcli11-dev nlohmann-json3-dev libeigen3-dev clang-format clang \
           poppler-utils dpkg-dev file desktop-file-utils

# The cross toolchains and the runners of their programs, installed by the targets that use them.
WINDOWS_PACKAGES = g++-mingw-w64-x86-64 wine wine64 unzip
ARM64_PACKAGES   = g++-aarch64-linux-gnu qemu-user

SUDO = $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: all deps configure build run test test-stress test-asan test-soft bench screenshots format \
        format-check qt-free-check package test-package package-windows deps-windows deps-arm64 \
        test-windows test-arm64 clean

all: build

# Installs only those of the packages given that are missing, so a second run needs no network.
define install_missing
	@missing=""; for p in $(1); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

deps-windows:
	$(call install_missing,$(WINDOWS_PACKAGES))

deps-arm64:
	$(call install_missing,$(ARM64_PACKAGES))

# Each build is a preset of CMakePresets.json. The benchmarks are built with everything else, so
# that none falls behind the code it measures.
configure: deps
	cmake --preset dev -B $(BUILD)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the program, not the tests, the batch tool or the tools. Qt keeps its sockets in
# the session's private runtime folder; a session without one (root over SSH, say) gets its own
# for the run, made private by mktemp and removed after.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestrum
	@if [ -n "$$XDG_RUNTIME_DIR" ]; then exec ./$(BUILD)/kestrum; fi; \
	runtime=$$(mktemp -d) && trap 'rm -rf "$$runtime"' EXIT && \
	XDG_RUNTIME_DIR=$$runtime ./$(BUILD)/kestrum

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The window tests 20 times in a row while two busy processes load both cores.
test-stress: build
	tools/stress-window-tests.sh $(BUILD) 20

# Built with Clang, so that CI builds with both compilers.
test-asan: deps
	CC=clang CXX=clang++ cmake --preset asan -B $(ASAN_BUILD)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The core and batch-tool tests with the software extended arithmetic in place of the x87's.
test-soft: deps
	cmake --preset soft -B $(SOFT_BUILD)
	cmake --build $(SOFT_BUILD) -j $(JOBS)
	cd $(SOFT_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake --preset bench
	cmake --build build-bench -j $(JOBS)
	cmake --build build-bench --target run_benchmarks

# The Debian package of the program and the batch tool, written to the build folder.
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestrum kestrum-cli
	cd $(BUILD) && cpack

# Installs that package with apt-get, runs its kestrum-cli from the PATH, removes it again.
test-package: package
	tools/test-package.sh $(BUILD)

# A cross build of only the core library, the batch tool and their tests, niced on two jobs, in
# build folder $(2) with toolchain cmake/$(1).cmake and CMake options $(3). Every test runs under
# the target's runner, and so does the batch tool, whose outputs must be the bytes of the one
# built here.
define cross_test
	cmake --build $(BUILD) -j $(JOBS) --target kestrum-cli
	cmake -S . -B $(2) -DCMAKE_TOOLCHAIN_FILE=cmake/$(1).cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DKESTRUM_GUI=OFF -DKESTRUM_REFERENCE_CLI=$(abspath $(BUILD))/cli/kestrum-cli $(3)
	nice -n 10 cmake --build $(2) -j 2
	cd $(2) && nice -n 10 ctest --output-on-failure -j 2
endef

# Windows on x86-64 (MinGW-w64), run under wine, with the software extended arithmetic that
# Windows builds need where long double is a double, as with Microsoft's compiler.
test-windows: configure deps-windows
	cmake/wine-run.sh $(abspath $(WINDOWS_BUILD))/wine
	$(call cross_test,windows-x86_64,$(WINDOWS_BUILD),-DKESTRUM_SOFT_EXTENDED=ON)

# The zip of the Windows batch tool; the tool alone out of the zip must write the native bytes.
package-windows: test-windows
	cd $(WINDOWS_BUILD) && cpack
	rm -rf $(WINDOWS_BUILD)/unzipped && mkdir $(WINDOWS_BUILD)/unzipped
	cd $(WINDOWS_BUILD)/unzipped && unzip -q ../kestrum-cli-*-windows-x86_64.zip
	tools/compare-cli.sh $(abspath $(BUILD))/cli/kestrum-cli examples $(CURDIR)/cmake/wine-run.sh \
	    $(abspath $(WINDOWS_BUILD))/wine $(abspath $(WINDOWS_BUILD))/unzipped/*/bin/kestrum-cli.exe

# Linux on 64-bit ARM, run under qemu; long double there is no x87 format, so the arithmetic is
# the software one.
test-arm64: configure deps-arm64
	$(call cross_test,linux-aarch64,$(ARM64_BUILD))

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(SOFT_BUILD) build-bench $(WINDOWS_BUILD) $(ARM64_BUILD)

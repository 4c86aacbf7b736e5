# The two commands a newcomer needs: `make demo` and `make test`. `make` builds build/vantor.
BUILD ?= build
SANBUILD ?= build-san
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Whether the tests are built: AUTO builds them where GoogleTest is installed; `make test` and
# `make windows-test` insist (ON) and name the package to install when it is missing.
TESTS ?= AUTO
# `make bench` sets ON: then a missing libvterm stops the configuration with its package name.
BENCH ?= OFF
# Where `make install` puts the program, the demo-folder tool and their man pages:
# $(DESTDIR)$(PREFIX)/bin and $(DESTDIR)$(PREFIX)/share/man/man1.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all configure test unit-san golden demo bench windows-bench fuzz install uninstall clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=$(TESTS) \
		-DVANTOR_BENCH=$(BENCH) $(CMAKE_FLAGS)

# Every test in the release build (the end-to-end tests drive build/vantor in tmux), then every
# test again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: TESTS = ON
test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_TESTS=ON \
		$(CMAKE_FLAGS)
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ctest --output-on-failure -j $(JOBS)

# Writes the golden screens (tests/screens/*.txt) anew from what the program draws now, after a
# deliberate change to a screen: the unit tests run with VANTOR_GOLDEN=1, which makes each
# comparison write its file (tests/support/golden_screen.hpp). `git diff tests/screens` then
# shows the change for review.
golden: TESTS = ON
golden: all
	cd $(BUILD) && VANTOR_GOLDEN=1 ctest -j $(JOBS) -LE e2e

# Builds the program quietly (the build's output goes to $(BUILD)/demo-build.log, shown only
# when the build fails), writes a fresh synthetic game folder to $(BUILD)/demo and starts the
# program there.
demo:
	@echo "Building the program and the demo game (log: $(BUILD)/demo-build.log)"
	@rm -f $(BUILD)/demo-build.log
	@tools/quiet-build $(BUILD)/demo-build.log \
		cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=$(TESTS) $(CMAKE_FLAGS)
	@tools/quiet-build $(BUILD)/demo-build.log \
		cmake --build $(BUILD) -j $(JOBS) --target vantor vantor-demo-folder
	@$(BUILD)/vantor-demo-folder $(BUILD)/demo
	@echo "$(BUILD)/demo is a made-up game folder with ten savegames, made anew each time."
	@printf "To leave: 0 and Enter at the savegame list, or ESC in the main menu. [Enter] "
	@if [ -t 0 ]; then read -r answer; else echo; fi
	@cd $(BUILD)/demo && ../vantor

# Runs the program on a pseudo-terminal against a generated game folder and prints one table of
# figures beside their references (README, "Benchmarks"). Never part of `make test`.
bench: BENCH = ON
bench: all
	cmake --build $(BUILD) -j $(JOBS) --target vantor-bench vantor-bench-trivial vantor-engine-bench
	$(BUILD)/vantor-bench
	$(BUILD)/vantor-engine-bench

# The figures of the engine's saves that can be measured under wine, for the Windows build:
# vantor-bench (the Linux program of `make bench`) drives $(WINBUILD)/vantor.exe in a console
# of wine's on a pseudo-terminal, in a wine prefix of its own ($(BUILD)/bench-work/wine-prefix,
# made once); then the engine bench built for Windows (vantor-engine-bench.exe) runs in the
# same prefix. It needs what `make bench` and `make windows` need, and wine.
WINE_BENCH = env -u DISPLAY -u WAYLAND_DISPLAY WINEDEBUG=-all \
	WINEPREFIX=$(abspath $(BUILD))/bench-work/wine-prefix
windows-bench: BENCH = ON
windows-bench: all windows
	cmake --build $(BUILD) -j $(JOBS) --target vantor-bench
	cmake --build $(WINBUILD) -j $(JOBS) --target vantor-engine-bench
	$(BUILD)/vantor-bench --wine $(WINBUILD)/vantor.exe
	$(WINE_BENCH) wine $(WINBUILD)/vantor-engine-bench.exe; status=$$?; \
		$(WINE_BENCH) wineserver -k 2>/dev/null; exit $$status

# Builds the whole-program fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) in build-fuzz and runs it for FUZZ_SECONDS seconds, starting from the seed corpus
# fuzz/corpus. New inputs go to build-fuzz/corpus, a failing input to build-fuzz/findings.
# Then the key reader's fuzzer (fuzz/keys) for KEY_FUZZ_SECONDS seconds, and the engine saves'
# (fuzz/engine, seeded with generated saves) for ENGINE_FUZZ_SECONDS.
# It needs clang 15 or later (std::source_location); Debian 12: clang-16 libclang-rt-16-dev.
FUZZBUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
KEY_FUZZ_SECONDS ?= 30
ENGINE_FUZZ_SECONDS ?= 20
FUZZ_CXX ?= clang++-16
fuzz:
	cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
		-DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZBUILD) -j $(JOBS) --target vantor-fuzzer
	mkdir -p $(FUZZBUILD)/corpus $(FUZZBUILD)/findings
	$(FUZZBUILD)/vantor-fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=4096 \
		-artifact_prefix=$(FUZZBUILD)/findings/ -print_final_stats=1 $(FUZZBUILD)/corpus fuzz/corpus
	cmake --build $(FUZZBUILD) -j $(JOBS) --target vantor-key-fuzzer
	mkdir -p $(FUZZBUILD)/key-corpus
	$(FUZZBUILD)/vantor-key-fuzzer -max_total_time=$(KEY_FUZZ_SECONDS) -timeout=10 -max_len=2048 \
		-artifact_prefix=$(FUZZBUILD)/findings/ -print_final_stats=1 $(FUZZBUILD)/key-corpus
	cmake --build $(FUZZBUILD) -j $(JOBS) --target vantor-engine-fuzzer vantor-engine-fuzz-seeds
	$(FUZZBUILD)/vantor-engine-fuzz-seeds $(FUZZBUILD)/engine-corpus
	$(FUZZBUILD)/vantor-engine-fuzzer -max_total_time=$(ENGINE_FUZZ_SECONDS) -timeout=10 \
		-max_len=8192 -artifact_prefix=$(FUZZBUILD)/findings/ -print_final_stats=1 \
		$(FUZZBUILD)/engine-corpus

# Installs the release build (the program, the demo-folder tool and their man pages) under
# $(DESTDIR)$(PREFIX) and lists the files in a manifest of that DESTDIR and PREFIX alone, in
# $(BUILD)/install-manifests; `make uninstall` with the same PREFIX and DESTDIR removes them.
install: all
	cmake -DBUILD='$(BUILD)' -DPREFIX='$(PREFIX)' -DDESTDIR='$(DESTDIR)' -P cmake/install.cmake

uninstall:
	cmake -DBUILD='$(BUILD)' -DPREFIX='$(PREFIX)' -DDESTDIR='$(DESTDIR)' -P cmake/uninstall.cmake

clean:
	rm -rf $(BUILD) $(SANBUILD)

.PHONY: windows windows-configure windows-test windows-package package
WINBUILD ?= build-windows

# vantor.exe for 64-bit Windows in $(WINBUILD), cross-built with Debian's mingw-w64 (apt-get
# install mingw-w64); its unit tests beside it where googletest (the source package) is there.
windows: windows-configure
	cmake --build $(WINBUILD) -j $(JOBS)

windows-configure:
	cmake -S . -B $(WINBUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
		-DVANTOR_TESTS=$(TESTS) $(CMAKE_FLAGS)

# The players' download: $(WINBUILD)/vantor-<version>-windows-x64.zip with vantor.exe and its
# texts (cmake/windows-package.cmake). .ci/windows-package-check unpacks it and tries it.
windows-package: windows-configure
	cmake --build $(WINBUILD) -j $(JOBS) --target windows-package

# The unit tests of the Windows build, run under wine (apt-get install googletest wine).
# Under wine a test now and then fails as it starts, with "wine client error:0: recvmsg:
# Connection reset by peer" from wine's own client and none of the test's code run (seen in
# about one run in three of the 456 tests); such a test is run once more. A test that fails
# by its own code fails the second time too.
windows-test: TESTS = ON
windows-test: windows
	cd $(WINBUILD) && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

# The Debian package of the release build: $(BUILD)/vantor_<version>_<arch>.deb. It needs
# dpkg-shlibdeps (dpkg-dev) and file for its Depends; cpack stops without them
# (cmake/cpack-checks.cmake), and a package that still came out without Depends is removed.
package: all
	cd $(BUILD) && cpack -G DEB
	@deb=$$(ls -t $(BUILD)/vantor_*.deb | head -n 1); \
	if [ -z "$$(dpkg-deb -f "$$deb" Depends)" ]; then \
		rm -f "$$deb"; echo "make package: $$deb had no Depends; removed" >&2; exit 1; \
	fi; \
	echo "The package: $$deb"

.PHONY: format format-check clang-test
# Every C++ file of the repository through clang-format (.clang-format); tables whose shape
# matters are fenced with "clang-format off". `format-check` changes nothing and fails on the
# first file that is not formatted (.ci/run runs it).
CLANG_FORMAT ?= clang-format
SOURCES = git ls-files '*.cpp' '*.hpp'
format:
	$(SOURCES) | xargs $(CLANG_FORMAT) -i
format-check:
	$(SOURCES) | xargs $(CLANG_FORMAT) --dry-run --Werror

# The program and its unit tests built with clang as well (the end-to-end tests stay with the
# gcc build of `make test`), so that both compilers' warnings are errors.
CLANGBUILD ?= build-clang
CLANG_CXX ?= clang++-16
clang-test:
	cmake -S . -B $(CLANGBUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(CLANG_CXX) \
		-DVANTOR_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(CLANGBUILD) -j $(JOBS)
	cd $(CLANGBUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

# The two commands a newcomer needs: `make demo` and `make test`. `make` builds build/vantor.
BUILD ?= build
SANBUILD ?= build-san
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all configure test unit-san demo bench fuzz install clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

# Every test in the release build (the end-to-end tests drive build/vantor in tmux), then every
# test again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ctest --output-on-failure -j $(JOBS)

# Builds the program, writes a synthetic game folder to build/demo and starts the program there.
demo: all
	$(BUILD)/vantor-demo-folder $(BUILD)/demo
	cd $(BUILD)/demo && ../vantor

# Runs the program on a pseudo-terminal against a generated game folder and prints one table of
# figures beside their references (README, "Benchmarks"). Never part of `make test`.
bench: all
	cmake --build $(BUILD) -j $(JOBS) --target vantor-bench vantor-bench-trivial
	$(BUILD)/vantor-bench

# Builds the whole-program fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) in build-fuzz and runs it for FUZZ_SECONDS seconds, starting from the seed corpus
# fuzz/corpus. New inputs go to build-fuzz/corpus, a failing input to build-fuzz/findings.
# Then the key reader's fuzzer (fuzz/keys) for KEY_FUZZ_SECONDS seconds.
# It needs clang 15 or later (std::source_location); Debian 12: clang-16 libclang-rt-16-dev.
FUZZBUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
KEY_FUZZ_SECONDS ?= 30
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

install: all
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(SANBUILD)

.PHONY: windows windows-test package
WINBUILD ?= build-windows

# vantor.exe for 64-bit Windows in $(WINBUILD), cross-built with Debian's mingw-w64, with the unit
# tests beside it (apt-get install mingw-w64 googletest).
windows:
	cmake -S . -B $(WINBUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(WINBUILD) -j $(JOBS)

# The unit tests of the Windows build, run under wine (apt-get install wine).
windows-test: windows
	cd $(WINBUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package of the release build: $(BUILD)/vantor_<version>_<arch>.deb.
package: all
	cd $(BUILD) && cpack -G DEB

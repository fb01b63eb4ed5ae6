# Top-level driver: `make demo` starts the manager on a demo board, `make test` runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
JOBS       ?= $(shell nproc)
PACKAGES   := build-essential cmake ninja-build libncurses-dev libgtest-dev libbenchmark-dev tmux clang libclang-rt-14-dev
WERROR     := $(if $(CI),-DQOR_WERROR=ON,)

.PHONY: all build asan fuzz test demo bench clean packages format

all: build

packages:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Missing Debian packages:$$missing"; \
	  echo "Install them with:"; \
	  echo "  apt-get install -y $(PACKAGES)"; \
	  exit 1; \
	fi

build: packages
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

asan: packages
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_SANITIZE=ON $(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -LE e2e
	@$(MAKE) --no-print-directory fuzz

# A short run of each fuzz target; a crash or a hang fails the run. Paths are
# absolute, as the command-line target works in a scratch directory of its own.
FUZZERS := descriptions_reader configuration_loader reply dos_path listing_reader command_line \
           tags_reader trap_lines_reader setup_loader
fuzz: packages
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQOR_FUZZ=ON $(WERROR) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))
	@mkdir -p $(addprefix $(FUZZ_BUILD)/corpus/,$(FUZZERS))
	@if [ -d ../shared/corpus/files-bbs ]; then cp ../shared/corpus/files-bbs/* $(FUZZ_BUILD)/corpus/descriptions_reader/; fi
	@for f in $(FUZZERS); do [ ! -d fuzz/seeds/$$f ] || cp fuzz/seeds/$$f/* $(FUZZ_BUILD)/corpus/$$f/; done
	@for f in $(FUZZERS); do \
	  echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/bin/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=65536 -print_final_stats=1 \
	    -artifact_prefix=$(abspath $(FUZZ_BUILD))/ \
	    $(abspath $(FUZZ_BUILD))/corpus/$$f > $(FUZZ_BUILD)/fuzz_$$f.log 2>&1 \
	    || { tail -n 40 $(FUZZ_BUILD)/fuzz_$$f.log; exit 1; }; \
	  grep -E '^stat::number_of_executed_units' $(FUZZ_BUILD)/fuzz_$$f.log; \
	done

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

demo: build
	@mkdir -p demo
	@cd demo && { [ -e QORMGR.DAT ] || ../$(BUILD)/bin/qormgrsu --demo; }
	@cd demo && ../$(BUILD)/bin/qormgr

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

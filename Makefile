# SPDX-License-Identifier: GPL-3.0-or-later
# Top-level driver: `make demo` starts the manager on a demo board, `make test` runs every test,
# `make install` and `make package` install the programs or build a Debian package of them.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
# What the three programs need to build, and what only the tests, the fuzzers
# and the packaging need on top of it.
DEMO_PACKAGES := build-essential cmake ninja-build libncurses-dev libarchive-dev pkgconf zlib1g-dev
TEST_PACKAGES := libgtest-dev libbenchmark-dev tmux clang libclang-rt-14-dev groff-base dpkg-dev patch time lintian arj dosbox chromium chromium-driver python3-selenium python3-html5lib systemd clamav p7zip-full zip
PACKAGE_PACKAGES := dpkg-dev
PROGRAMS   := qormgr qormgrsu qorcmd
WERROR     := $(if $(CI),-DQOR_WERROR=ON,)

.PHONY: all build asan fuzz test demo programs install uninstall package bench clean packages demo-packages \
	package-packages print-demo-packages format

all: build

# check-packages LIST: stops with the apt-get line when one of LIST is missing.
define check-packages
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Missing Debian packages:$$missing"; \
	  echo "Install them with:"; \
	  echo "  apt-get install -y $(1)"; \
	  exit 1; \
	fi
endef

packages:
	$(call check-packages,$(DEMO_PACKAGES) $(TEST_PACKAGES))
demo-packages:
	$(call check-packages,$(DEMO_PACKAGES))
package-packages:
	$(call check-packages,$(DEMO_PACKAGES) $(PACKAGE_PACKAGES))
print-demo-packages:
	@echo $(DEMO_PACKAGES)

build: packages
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_TESTS=ON $(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only the programs and their manual pages. A build directory made here has no
# tests, so it needs no GoogleTest; one that make test made keeps its tests.
programs: demo-packages
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_TESTS=OFF $(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS) manpages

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
           tags_reader trap_lines_reader setup_loader merge_rules diz_text arj_reader tic_reader
fuzz: packages
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQOR_FUZZ=ON $(WERROR) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))
	@mkdir -p $(addprefix $(FUZZ_BUILD)/corpus/,$(FUZZERS))
	@if [ -d ../shared/corpus/files-bbs ]; then for f in descriptions_reader merge_rules; do \
	  cp ../shared/corpus/files-bbs/* $(FUZZ_BUILD)/corpus/$$f/; done; fi
	@for f in $(FUZZERS); do [ ! -d fuzz/seeds/$$f ] || cp fuzz/seeds/$$f/* $(FUZZ_BUILD)/corpus/$$f/; done
	@for f in $(FUZZERS); do \
	  echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/bin/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=65536 -print_final_stats=1 \
	    -artifact_prefix=$(abspath $(FUZZ_BUILD))/ \
	    $(abspath $(FUZZ_BUILD))/corpus/$$f > $(FUZZ_BUILD)/fuzz_$$f.log 2>&1 \
	    || { tail -n 40 $(FUZZ_BUILD)/fuzz_$$f.log; exit 1; }; \
	  grep -E '^stat::number_of_executed_units' $(FUZZ_BUILD)/fuzz_$$f.log; \
	done

# The table of the merge, the all-files list and DIR next to sort, cat and ls.
bench: build
	@bench/measure.sh $(BUILD)

demo: programs
	@mkdir -p demo
	@cd demo && { [ -e QORMGR.DAT ] || ../$(BUILD)/bin/qormgrsu --demo; }
	@cd demo && ../$(BUILD)/bin/qormgr

# make install PREFIX=/opt/qor DESTDIR=/tmp/stage
# The list of what it put goes beside the build's own install_manifest.txt,
# which make package rewrites with the package's paths.
INSTALLED  ?= $(BUILD)/make-install-manifest.txt
install: programs
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	@cp $(BUILD)/install_manifest.txt $(INSTALLED)

# Removes each file the last make install put (give it the same DESTDIR),
# then the directories that are empty now: those of the package's own, and
# with a DESTDIR every one up to it.
uninstall:
	@[ -f $(INSTALLED) ] || { echo "Nothing to uninstall: $(INSTALLED) (written by make install) is missing"; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do \
	  rm -f "$(DESTDIR)$$f"; d=$$(dirname "$$f"); \
	  while [ "$$d" != / ] && { [ -n "$(DESTDIR)" ] || [ "$${d##*/}" = qor-file-area-manager ]; }; do \
	    rmdir "$(DESTDIR)$$d" 2>/dev/null || break; d=$$(dirname "$$d"); \
	  done; \
	done < $(INSTALLED)
	@rm -f $(INSTALLED)

# The Debian package, in $(BUILD): qor-file-area-manager_VERSION_ARCH.deb. Its
# maintainer: make package QOR_MAINTAINER='Full Name <address>', else the
# QOR_MAINTAINER build setting, else DEBFULLNAME and DEBEMAIL.
package: package-packages programs
	@cd $(BUILD) && $(if $(QOR_MAINTAINER),QOR_MAINTAINER="$(QOR_MAINTAINER)") cpack -G DEB

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

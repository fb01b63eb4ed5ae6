// SPDX-License-Identifier: GPL-3.0-or-later
// The directory merge of an area of new ZIP files of a few KB each, with
// their descriptions taken from the FILE_ID.DIZ inside, next to reading the
// same files once: in this process, and with cat into /dev/null.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include "config/trap_lines.h"
#include "descriptions/tags.h"
#include "fileops/merge_operation.h"
#include "fileops/merge_run.h"
#include "platform/dos_path.h"
#include "support/archive_maker.h"

// Three benchmarks share one area of generated ZIP files, made before any timed loop starts. The
// merge reaches it through a mapped drive C: and goes through capture, gather, delete_listing and
// clean_and_order, with the descriptions from the archives off or on. The other two only read the
// same bytes, in this process and in a spawned cat, which gives the merge times something to be
// measured against.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// An area of n new ZIP files, each a program of about 3 KB and a FILE_ID.DIZ
// of a few lines, made once per size.
struct Area {
  explicit Area(std::size_t n)
      : root(fs::temp_directory_path() /
             ("qor-diz-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n))) {
    fs::create_directories(root / "AREA");
    // The fixed seed gives the same program bytes in every run, so timings from separate runs
    // cover the same data.
    std::mt19937 rng(7);
    std::string program(3000, '\0');
    for (std::size_t i = 0; i < n; ++i) {
      // The values run from 32 to 95, so each byte carries at most 6 bits of randomness.
      for (char& c : program) c = static_cast<char>(rng() % 64 + 32);
      const std::string name = "F" + std::to_string(i) + ".ZIP";
      testing_support::make_archive(
          (root / "AREA" / name).string(), testing_support::ArchiveForm::Zip,
          {{"PROGRAM.EXE", program},
           {"FILE_ID.DIZ", "\x1b[1;33mProgram number " + std::to_string(i) +
                               "\x1b[0m\r\nA tool for the board\r\n(c) 1995 Somebody\r\n"}});
      files.push_back((root / "AREA" / name).string());
    }
    // The temporary stream creates an empty FILES.BBS and closes it at once, so no file has a
    // description when the merge starts.
    std::ofstream(root / "AREA" / "FILES.BBS");
  }
  ~Area() { fs::remove_all(root); }

  fs::path root;
  std::vector<std::string> files;
};

Area& area_of(std::size_t n) {
  // Benchmarks asking for the same n get the same directory. The areas live until the process
  // ends, when their destructors remove the files.
  static std::map<std::size_t, std::unique_ptr<Area>> areas;
  auto& a = areas[n];
  if (!a) a = std::make_unique<Area>(n);
  return *a;
}

void BM_MergeWithDizDescriptions(benchmark::State& state) {
  Area& area = area_of(static_cast<std::size_t>(state.range(0)));
  platform::set_drive_map(platform::DriveMap::parse("C=" + area.root.string()));
  config::Area a{"C:\\AREA\\", "C:\\AREA\\", "FILES.BBS",
                 "Area",       true,         config::Placement::Alphabetical};
  config::Board whole;
  whole.traps.fill("*** NOT USED ***");
  whole.tags.slots.fill("*** NOT USED ***");
  const config::BoardArea board{whole, a};
  auto run = [](std::string_view line) {
    return dos::run_builtin_command(
        line, [](std::string_view) {}, [](std::string_view) {});
  };
  fileops::MergeOptions options;
  options.diz_descriptions = state.range(1) != 0;
  for (auto _ : state) {
    // A new MergeRun each time keeps one iteration's lines from carrying over into the next.
    fileops::MergeRun merge;
    merge.capture(board, run);
    merge.gather(board);
    merge.delete_listing(board, run);
    merge.clean_and_order(board, options);
    // Exactly one line per ZIP file must be left, 10000 for 10000 files, with the descriptions on
    // as well as off; any other count marks the run as failed.
    if (merge.lines().lines.size() != area.files.size()) state.SkipWithError("names missing");
    benchmark::DoNotOptimize(merge.lines().lines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The product gives two runs, 10000 files with diz 0 and with diz 1.
BENCHMARK(BM_MergeWithDizDescriptions)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"files", "diz"})
    ->Unit(benchmark::kMillisecond);

void BM_ReadTheFilesOnce(benchmark::State& state) {
  Area& area = area_of(static_cast<std::size_t>(state.range(0)));
  // At 64 KiB the buffer is far larger than a ZIP file here, so one read normally takes a whole
  // file and a second returns 0 to end the loop.
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    std::size_t total = 0;
    for (const std::string& f : area.files) {
      int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
      for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        total += static_cast<std::size_t>(n);
      if (fd >= 0) ::close(fd);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadTheFilesOnce)->Arg(10000)->Unit(benchmark::kMillisecond);

// cat F0.ZIP F1.ZIP ... > /dev/null, the files given as arguments (no shell).
void BM_CatTheFilesToDevNull(benchmark::State& state) {
  Area& area = area_of(static_cast<std::size_t>(state.range(0)));
  // The array points into the strings of area.files, which must stay unchanged while it is in use;
  // posix_spawnp needs the null pointer at its end.
  std::vector<char*> argv{const_cast<char*>("cat")};
  for (std::string& f : area.files) argv.push_back(f.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cat could not be started");
      break;
    }
    // Waiting inside the loop makes the time cover cat's whole run, not just its start.
    int status = 0;
    ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
  }
}
BENCHMARK(BM_CatTheFilesToDevNull)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

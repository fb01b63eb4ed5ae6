// SPDX-License-Identifier: GPL-3.0-or-later
// The all-files list for 300 areas of 1,000 lines each, next to copying the
// same descriptions files into one file with cat.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "allfiles/all_files_list.h"
#include "platform/text_file.h"

namespace {

// Both benchmarks work on one set of 300 generated files, written to a temporary directory on
// first use and removed when the process ends. One passes each file through append_area into a
// single output that is then committed; the other leaves the joining to cat, started through a
// shell. Both report kAreas * kLines items per iteration, so their rates can be compared directly.
constexpr int kAreas = 300;
constexpr int kLines = 1000;

struct Board {
  std::filesystem::path dir;
  std::vector<std::string> files;

  Board() {
    // The process id in the name keeps two runs at the same time from sharing a directory.
    dir = std::filesystem::temp_directory_path() /
          ("qor-allfiles-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (int a = 0; a < kAreas; ++a) {
      std::string path = (dir / ("AREA" + std::to_string(a) + ".BBS")).string();
      std::ofstream out(path, std::ios::binary);
      for (int i = 0; i < kLines; ++i) {
        // The two special cases never overlap, since a multiple of 100 leaves 0 when divided by 5.
        // Each file gets 200 continuation lines, 10 section headings and 790 entries.
        if (i % 5 == 4)
          out << "                               | continued description line\r\n";
        else if (i % 100 == 0)
          out << "--- Section " << i << " ---\r\n";
        else
          out << "FILE" << i << ".ZIP   A description of file " << i << " in area " << a << "\r\n";
      }
      files.push_back(path);
    }
  }
  ~Board() { std::filesystem::remove_all(dir); }
};

Board& board() {
  // Built on the first call, which both benchmarks make before their timed loop, so writing the
  // files is not measured.
  static Board b;
  return b;
}

descriptions::TagList tags() {
  descriptions::TagList t;
  t.slots.fill("*** NOT USED ***");
  t.slots[0] = "---";
  return t;
}

void BM_AllFilesList(benchmark::State& state) {
  Board& b = board();
  descriptions::EntryRule rule;
  rule.comments = descriptions::comment_tags(tags());
  for (auto _ : state) {
    platform::SafeFileWriter list((b.dir / "ALLFILES.TXT").string());
    list.write_line(allfiles::list_title("Bench BBS"));
    auto to_list = [&list](const std::string& bytes) { list.write(bytes); };
    for (int a = 0; a < kAreas; ++a)
      allfiles::append_area(to_list, "Area " + std::to_string(a) + " ", b.files[a], rule, false);
    list.commit();
  }
  state.SetItemsProcessed(state.iterations() * kAreas * kLines);
}
BENCHMARK(BM_AllFilesList)->Unit(benchmark::kMillisecond);

void BM_CatTheSameFiles(benchmark::State& state) {
  Board& b = board();
  std::string command = "cat";
  for (const std::string& f : b.files) command += " " + f;
  command += " > " + (b.dir / "CAT.TXT").string();
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  }
  state.SetItemsProcessed(state.iterations() * kAreas * kLines);
}
BENCHMARK(BM_CatTheSameFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

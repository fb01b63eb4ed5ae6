// SPDX-License-Identifier: GPL-3.0-or-later
// The merge of a files directory into its descriptions file: the cleaning
// phases and the sort by name on N listed names and N description lines,
// next to the pass-by-pass rules they stand for; and the capture of a real
// directory through DIR.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "descriptions/line_store.h"
#include "dos/interpreter.h"
#include "fileops/listing.h"
#include "fileops/literal_rules.h"
#include "fileops/merge_rules.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace {

descriptions::TagList bench_tags() {
  descriptions::TagList t;
  t.slots.fill("*** NOT USED ***");
  t.slots[0] = "---";
  return t;
}

std::string file_name(std::mt19937& rng) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string base;
  std::size_t n = 1 + rng() % 8;
  for (std::size_t i = 0; i < n; ++i) base += letters[rng() % 36];
  return base + "." + std::string(1, letters[rng() % 26]) + "ZP";
}

// n names listed in the directory, and a descriptions file of n lines in
// which three quarters of the names are described, with continuation lines.
std::vector<std::string> merge_input(std::size_t n) {
  std::mt19937 rng(42);
  std::vector<std::string> names, lines;
  for (std::size_t i = 0; i < n; ++i) names.push_back(file_name(rng));
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 4 == 3)
      lines.push_back("                          continued description " + std::to_string(i % 50));
    else
      lines.push_back(names[i] + "  A description of file number " + std::to_string(i));
  }
  std::vector<std::string> all = names;
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

// The input as a merge holds it: views of lines in one store.
descriptions::LineStore merge_store(std::size_t n) {
  descriptions::LineStore store;
  for (const std::string& line : merge_input(n)) store.append(line);
  return store;
}

void BM_Merge(benchmark::State& state) {
  const descriptions::LineStore input = merge_store(static_cast<std::size_t>(state.range(0)));
  config::TrapLines traps;
  traps.fill("*** NOT USED ***");
  const auto tags = bench_tags();
  for (auto _ : state) {
    fileops::Lines lines = input.lines;
    // As a merge runs them: the sort by name on the ranks the cleaning found.
    fileops::TextRanks ranks;
    fileops::clean(lines, traps, "FILES.BBS", tags, &ranks);
    fileops::sort_by_name(lines, &ranks);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Merge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same lines in a plain comparison sort: how much an n log n sort grows
// from one size to the other on this machine, whose caches hold the smaller
// lists and not the bigger.
void BM_PlainSort(benchmark::State& state) {
  const descriptions::LineStore input = merge_store(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    fileops::Lines lines = input.lines;
    std::sort(lines.begin(), lines.end());
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainSort)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The rules alone: the copy of the input and its release are not timed.
void BM_MergeRules(benchmark::State& state) {
  const descriptions::LineStore input = merge_store(static_cast<std::size_t>(state.range(0)));
  config::TrapLines traps;
  traps.fill("*** NOT USED ***");
  const auto tags = bench_tags();
  for (auto _ : state) {
    state.PauseTiming();
    auto lines = std::make_unique<fileops::Lines>(input.lines);
    state.ResumeTiming();
    fileops::TextRanks ranks;
    fileops::clean(*lines, traps, "FILES.BBS", tags, &ranks);
    fileops::sort_by_name(*lines, &ranks);
    benchmark::DoNotOptimize(lines->data());
    state.PauseTiming();
    lines.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MergeRules)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MergePassByPass(benchmark::State& state) {
  const auto input = merge_input(static_cast<std::size_t>(state.range(0)));
  const auto tags = bench_tags();
  for (auto _ : state) {
    std::vector<std::string> lines = input;
    std::erase_if(lines,
                  [](const std::string& l) { return l.empty() || l.rfind("FILES.BBS", 0) == 0; });
    literal::remove_described(lines, tags);
    while (!lines.empty() && lines.back().front() == ' ') lines.pop_back();
    literal::sort_by_name(lines);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_MergePassByPass)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// DIR of a directory of N files into the listing file, read back into names.
void BM_DirectoryCapture(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qor-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "AREA");
  std::mt19937 rng(1);
  for (std::size_t i = 0; i < n; ++i)
    std::ofstream(dir / "AREA" / ("F" + std::to_string(i) + ".ZIP")) << "x";
  platform::set_drive_map(platform::DriveMap::parse("C=" + dir.string()));
  for (auto _ : state) {
    dos::run_builtin_command(
        "DIR C:\\AREA\\*.* > C:\\AREA\\QORMGRTM.TMP", [](std::string_view) {},
        [](std::string_view) {});
    std::vector<std::string> names;
    for (const std::string& line : platform::read_lines((dir / "AREA/QORMGRTM.TMP").string()))
      if (!fileops::skipped_listing_line(line))
        names.push_back(fileops::name_of_listing_line(line));
    benchmark::DoNotOptimize(names.data());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DirectoryCapture)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

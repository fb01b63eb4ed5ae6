// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/html_list_command.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "allfiles/all_files_list.h"
#include "batch/area_listing.h"
#include "batch/html_page.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace batch {

namespace {

// Reads an area and works out its line in the index; false when the area
// is not listed. What went wrong is told once, here.
// Where the area's files are on the web: the board's web address and the
// files folder's path below the board's folder, each part percent-encoded; an
// area's own address (web_area_url.N) is its files folder's. Empty: no links.
std::string link_base_of(const config::Board& board, int number) {
  const auto own = board.settings.web_area_urls.find(number);
  std::string base =
      own != board.settings.web_area_urls.end() ? own->second : board.settings.web_base_url;
  if (base.empty()) return {};
  if (base.back() != '/') base += '/';
  if (own != board.settings.web_area_urls.end()) return base;
  try {
    const std::filesystem::path files =
        platform::resolve(config::files_directory_path(board.areas[number], board.cfg.base_path));
    std::error_code error;
    const std::filesystem::path below =
        std::filesystem::relative(files, std::filesystem::current_path(), error);
    if (error) return {};
    for (const auto& part : below) {
      const std::string text = part.string();
      if (text.empty() || text == ".") continue;
      if (text == "..") return {};  // outside the board's folder: no address is known
      base += percent_encoded(text) + "/";
    }
  } catch (const platform::DosError&) {
    return {};
  }
  return base;
}

// A page for callers offers no entry whose file is gone.
void without_gone_files(std::vector<ListedBlock>& listed) {
  std::erase_if(
      listed, [](const ListedBlock& l) { return l.block->kind == Block::Kind::Entry && !l.file; });
}

// What a run of the page works with.
struct PageRun {
  const config::Board& board;
  const HtmlRun& run;
  std::optional<std::time_t> since;  // new files since then only
  const Reporter& report;
};

// An area read and counted: its line of the index when it is listed, and
// whether it was read whole (a problem reported makes the run's status 1).
struct CountedArea {
  std::optional<IndexedArea> indexed;
  bool complete = true;
};

// Reads area `number` into `area` (its room used again from area to area)
// and counts what the page lists of it.
CountedArea count_area(const PageRun& page_run, int number, AreaListing& area) {
  const config::Board& board = page_run.board;
  const HtmlRun& run = page_run.run;
  const std::optional<std::time_t> since = page_run.since;
  const Reporter& report = page_run.report;
  CountedArea counted;
  bool& all_done = counted.complete;
  const config::Area& a = board.areas[number];
  const std::string label = area_label(a);
  if (!read_area_blocks(board, number, report, area)) {
    all_done = false;
    return counted;
  }
  std::size_t files = 0;
  bool any = false;
  if (since) {
    list_area_blocks(board, number, since, &report, area);
    if (area.files_directory_missing) all_done = false;
    files = entry_count(area.listed);
    any = !area.listed.empty();
  } else if (!run.show_missing) {
    // Only the entries whose file is there: the files are looked at here,
    // and the listing is the one the section is made of.
    if (area.blocks.line_count() > 0 && !files_directory_there(board, number, report))
      all_done = false;
    list_area_blocks(board, number, since, nullptr, area);
    without_gone_files(area.listed);
    files = entry_count(area.listed);
    any = !area.listed.empty();
  } else {
    // Every block is listed, with or without its file; the files there are
    // counted with their bytes.
    if (area.blocks.line_count() > 0 && !files_directory_there(board, number, report))
      all_done = false;
    list_area_blocks(board, number, since, nullptr, area);
    for (const Block& b : area.blocks.blocks()) files += b.kind == Block::Kind::Entry;
    any = !area.blocks.blocks().empty();
  }
  if (!run.dry_run)
    report.result(label + ": " +
                  (!any ? std::string("nothing to list")
                        : std::to_string(files) + (files == 1 ? " file listed" : " files listed")));
  unsigned long long bytes = 0;
  for (const ListedBlock& l : area.listed)
    if (l.file) bytes += static_cast<unsigned long long>(l.file->size);
  if (any) counted.indexed = IndexedArea{number, a.name, files, bytes, link_base_of(board, number)};
  return counted;
}

// Counts area `number` into the index; false when it is not listed.
bool index_area(const PageRun& page_run, int number, AreaListing& area,
                std::vector<IndexedArea>& index, bool& all_done) {
  const CountedArea counted = count_area(page_run, number, area);
  all_done = all_done && counted.complete;
  if (counted.indexed) index.push_back(*counted.indexed);
  return counted.indexed.has_value();
}

// The page into its file, each area read once: room is kept for the index,
// as long as it can be, and the index takes it once the areas are counted.
bool write_page_file(const config::Board& board, const HtmlPage& page, const HtmlRun& run,
                     const std::string& subtitle, std::optional<std::time_t> since,
                     const Reporter& report) {
  bool all_done = true;
  // Opened first, so that a page that cannot be written is told before any
  // area is read.
  platform::SafeFileWriter writer(run.path);
  const std::vector<int> included = allfiles::included_areas(board.areas);
  std::vector<IndexedArea> longest, index;
  for (int number : included)
    longest.push_back({number, board.areas[number].name, kMostFiles, kMostBytes});
  const std::size_t room = std::max(page.top(board.cfg.board_name, subtitle, longest).size(),
                                    page.top(board.cfg.board_name, subtitle, {}).size());
  writer.write(std::string(room, ' '));
  AreaListing area;
  std::string bytes;
  for (int number : included) {
    report.step("listing " + area_label(board.areas[number]));
    if (!index_area({board, run, since, report}, number, area, index, all_done)) continue;
    bytes.clear();
    page.append_section(index.back(), area.listed, bytes);
    writer.write(bytes);
  }
  writer.write(page.bottom());
  const std::string head = page.top(board.cfg.board_name, subtitle, index, room);
  if (head.size() != room)
    throw platform::DosError(platform::code::kOtherFailure,
                             run.path + ": the index outgrew its room");
  writer.overwrite_start(head);
  writer.commit();
  report.result(run.path + ": written");
  return all_done;
}

// The page on standard output, in order: the areas are read once to count
// them and again to list them, one area at a time, so that the page never
// needs to be held whole. The board's lock keeps the descriptions files as
// they are in between.
bool print_page(const config::Board& board, const HtmlPage& page, const HtmlRun& run,
                const std::string& subtitle, std::optional<std::time_t> since,
                const Reporter& report) {
  bool all_done = true;
  std::vector<IndexedArea> index;
  AreaListing area;
  for (int number : allfiles::included_areas(board.areas)) {
    report.step("counting " + area_label(board.areas[number]));
    index_area({board, run, since, report}, number, area, index, all_done);
  }
  report.out(page.top(board.cfg.board_name, subtitle, index));
  std::string bytes;
  for (const IndexedArea& indexed : index) {
    report.step("listing " + area_label(board.areas[indexed.number]));
    if (!read_area_blocks(board, indexed.number, report, area)) {
      all_done = false;
      continue;
    }
    list_area_blocks(board, indexed.number, since, nullptr, area);  // reported above
    if (!run.show_missing) without_gone_files(area.listed);
    bytes.clear();
    page.append_section(indexed, area.listed, bytes);
    report.out(bytes);
  }
  report.out(page.bottom());
  return all_done;
}

// The pages into their folder: each area's page as it is read, then the
// index of those written; pages of areas no longer listed go.
bool write_pages(const config::Board& board, const HtmlPage& page, const HtmlRun& run,
                 const std::string& subtitle, std::optional<std::time_t> since,
                 const Reporter& report) {
  bool all_done = true;
  if (!run.dry_run) {
    std::error_code error;
    std::filesystem::create_directories(run.path, error);
    if (error) platform::throw_errno(error.value(), run.path);
  }
  auto write = [&](const std::string& name, const std::string& bytes) {
    const std::string path = run.path + "/" + name;
    if (run.dry_run) {
      report.result(path + ": would be written (" + std::to_string(bytes.size()) + " bytes)");
      return;
    }
    platform::SafeFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
  };
  std::vector<IndexedArea> index;
  AreaListing area;
  std::vector<std::string> written;
  for (int number : allfiles::included_areas(board.areas)) {
    report.step("listing " + area_label(board.areas[number]));
    if (!index_area({board, run, since, report}, number, area, index, all_done)) continue;
    std::string bytes = page.area_top(board.cfg.board_name, subtitle);
    page.append_section(index.back(), area.listed, bytes, true);
    bytes += page.bottom();
    written.push_back(area_page_name(number));
    write(written.back(), bytes);
  }
  write("index.html", page.top(board.cfg.board_name, subtitle, index, 0, true) + page.bottom());
  if (!run.dry_run) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(run.path, error)) {
      const std::string name = entry.path().filename().string();
      const bool area_page = name.rfind("area-", 0) == 0 && name.size() > 10 &&
                             name.compare(name.size() - 5, 5, ".html") == 0 &&
                             name.find_first_not_of("0123456789", 5) == name.size() - 5;
      if (area_page && std::find(written.begin(), written.end(), name) == written.end())
        std::filesystem::remove(entry.path(), error);
    }
    report.result(run.path + ": written");
  }
  return all_done;
}

}  // namespace

int write_html_list(const config::Board& board, const HtmlRun& run, const Reporter& report) {
  const std::time_t now = std::time(nullptr);
  std::optional<std::time_t> since;
  if (run.days) since = start_of_day_before(now, *run.days);
  const std::string subtitle =
      since ? "New files since " + iso_date(*since) : "All files, as listed on " + iso_date(now);
  try {
    // The files of the last new_files_days days are the new ones.
    const HtmlPage page(platform::CodePage::of_board(),
                        start_of_day_before(now, board.settings.new_files_days));
    const bool all_done = run.pages ? write_pages(board, page, run, subtitle, since, report)
                          : run.dry_run
                              ? print_page(board, page, run, subtitle, since, report)
                              : write_page_file(board, page, run, subtitle, since, report);
    return all_done ? 0 : 1;
  } catch (const platform::DosError& e) {
    report.problem(run.path + ": " + e.coded() + "; the page was not written");
    return 1;
  } catch (const std::runtime_error& e) {  // a code page iconv does not know
    report.problem(std::string(e.what()) + "; the page was not written");
    return 1;
  }
}

}  // namespace batch

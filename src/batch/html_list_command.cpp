// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/html_list_command.h"

#include <optional>

#include "allfiles/all_files_list.h"
#include "batch/area_listing.h"
#include "batch/html_page.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace batch {

int write_html_list(const Board& board, const HtmlRun& run, const Reporter& report) {
  const std::string& name = run.path;
  const std::time_t now = std::time(nullptr);
  std::optional<std::time_t> since;
  if (run.days) since = start_of_day_before(now, *run.days);
  bool all_done = true;
  try {
    const HtmlPage page(screen::CodePage::from_environment());
    // Opened first, so that a page that cannot be written is told before
    // any area is read.
    std::optional<platform::SafeFileWriter> writer;
    if (!run.dry_run) writer.emplace(name);
    // The index comes first and counts the files: the areas are read once
    // to count them and again to write them, one area at a time, so that
    // the page never needs to be held whole. The board's lock keeps the
    // descriptions files as they are in between.
    std::vector<IndexedArea> index;
    AreaListing area;
    for (int number : allfiles::included_areas(board.areas)) {
      const config::Area& a = board.areas[number];
      const std::string label = area_label(a);
      report.step("counting " + label);
      if (!read_area_blocks(board, number, report, area)) {
        all_done = false;
        continue;
      }
      std::size_t files = 0;
      bool any = false;
      if (since) {
        list_area_blocks(board, number, since, &report, area);
        if (area.files_directory_missing) all_done = false;
        files = entry_count(area.listed);
        any = !area.listed.empty();
      } else {
        // Every block is listed, with or without its file: no file need be
        // looked at yet.
        for (const Block& b : area.blocks.blocks()) files += b.kind == Block::Kind::Entry;
        any = !area.blocks.blocks().empty();
        if (area.blocks.line_count() > 0 && !files_directory_there(board, number, report))
          all_done = false;
      }
      if (!run.dry_run)
        report.result(
            label + ": " +
            (!any ? std::string("nothing to list")
                  : std::to_string(files) + (files == 1 ? " file listed" : " files listed")));
      if (any) index.push_back({number, a.name, files});
    }

    const std::string subtitle =
        since ? "New files since " + iso_date(*since) : "All files, as listed on " + iso_date(now);
    auto put = [&](std::string_view b) {
      if (run.dry_run)
        report.out(b);
      else
        writer->write(b);
    };
    put(page.top(board.cfg.board_name, subtitle, index));
    std::string bytes;
    for (const IndexedArea& indexed : index) {
      report.step("listing " + area_label(board.areas[indexed.number]));
      if (!read_area_blocks(board, indexed.number, report, area)) {
        all_done = false;
        continue;
      }
      list_area_blocks(board, indexed.number, since, nullptr, area);  // reported above
      bytes.clear();
      page.append_section(indexed, area.listed, bytes);
      put(bytes);
    }
    put(page.bottom());
    if (!run.dry_run) {
      writer->commit();
      report.result(name + ": written");
    }
  } catch (const platform::DosError& e) {
    report.problem(name + ": error " + std::to_string(e.code()) + " (" + e.what() +
                   "); the page was not written");
    return 1;
  } catch (const std::runtime_error& e) {  // a code page iconv does not know
    report.problem(std::string(e.what()) + "; the page was not written");
    return 1;
  }
  return all_done ? 0 : 1;
}

}  // namespace batch

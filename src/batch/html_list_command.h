// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qormgr all-files --html and new-files --html: the page of the board's
// files, or of its new files, written safely as the lists are; with
// --html-dir, an index page and a page of each area.

#include <optional>
#include <string>

#include "batch/board.h"

namespace batch {

struct HtmlRun {
  std::string path;         // host path of the page
  std::optional<int> days;  // new files of the last days only
  bool dry_run = false;     // the page on stdout, nothing written
  // Entries whose file is gone, marked, for the sysop's own copy; a page for
  // callers offers only files that are there.
  bool show_missing = false;
  // `path` is a folder: index.html and one page an area, area-N.html.
  bool pages = false;
};

// 0 when every area was listed, 1 when one was skipped or the page failed.
int write_html_list(const config::Board& board, const HtmlRun& run, const Reporter& report);

}  // namespace batch

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page of the board's files: one static HTML5 page in UTF-8 with the
// board's name as its title, an index of the areas and, for each area, a
// table of its files (name, size, date, description) under the sub-headings
// its comment lines make. Written in three parts so that the sections can
// be made area by area before the index that counts them.

#include <ctime>
#include <string>
#include <vector>

#include "batch/html_text.h"
#include "batch/listed_blocks.h"

namespace batch {

// More files than an area can list, and more bytes, for the longest line of
// an index.
inline constexpr std::size_t kMostFiles = 999'999'999'999;
inline constexpr unsigned long long kMostBytes = ~0ull;

struct IndexedArea {
  int number;
  std::string name;  // in the board's code page
  std::size_t files;
  unsigned long long bytes = 0;  // of its files
  // Where the area's files are on the web, each name's link is this and the
  // name percent-encoded; empty: no links.
  std::string link_base = {};
};

// A path or name for a URL: every byte but the unreserved ones (letters,
// digits, "-", ".", "_", "~") as %XX.
std::string percent_encoded(std::string_view part);

class HtmlPage {
 public:
  // Files changed since `new_since` are marked new.
  HtmlPage(const platform::CodePage& code_page, std::time_t new_since)
      : text_(code_page), new_since_(new_since) {}

  // From the doctype to the index: `subtitle` says what the page lists.
  // With `room`, blanks at the end of the index make it that long (it must
  // be no shorter already).
  // With `pages`, the index is a page of its own whose links lead to the
  // areas' pages (area-N.html), and it has no filter.
  std::string top(const std::string& board_name, const std::string& subtitle,
                  const std::vector<IndexedArea>& index, std::size_t room = 0,
                  bool pages = false) const;
  // The top of an area's page of its own: its link back leads to index.html.
  std::string area_top(const std::string& board_name, const std::string& subtitle) const;
  // One area's section; on a page of its own, its link back leads to index.html.
  void append_section(const IndexedArea& area, const std::vector<ListedBlock>& listed,
                      std::string& out, bool own_page = false) const;
  // The rest: the script and the end of the page.
  std::string bottom() const;

 private:
  // From the doctype to the header, and the filter box when asked.
  std::string head(const std::string& board_name, const std::string& subtitle, bool filter) const;

  HtmlText text_;
  std::time_t new_since_;
};

// The name of area `number`'s page of its own: "area-7.html".
std::string area_page_name(int number);

// "1,234,567"
std::string grouped_digits(unsigned long long n);

// A size as callers read it: "640 bytes", "3.4 KB", "1.2 MB", "17 GB".
std::string size_in_units(unsigned long long bytes);

}  // namespace batch

// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/html_page.h"

#include <cstdio>

#include "batch/html_style.h"
#include "descriptions/blocks.h"
#include "descriptions/entry.h"
#include "platform/sha256.h"

namespace batch {

namespace {

// "6 files, 1.2 MB"
std::string files_and_bytes(std::size_t files, unsigned long long bytes);

// Ten rounds take 30 of the 32 bytes and give 40 digits; the two left over give three digits and
// one "=", 44 characters in all. The tail is fixed for this length, so another array size would
// need a tail of its own.
std::string base64(const std::array<std::uint8_t, 32>& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += digits[(v >> shift) & 63];
  }
  // 32 bytes leave two over.
  unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
  // The two bytes sit in the upper 16 of 24 bits, so the third digit carries their last four bits
  // and two zero bits.
  out += digits[(v >> 18) & 63];
  out += digits[(v >> 12) & 63];
  out += digits[(v >> 6) & 63];
  out += '=';
  return out;
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view without_trailing_spaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view without_leading_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// A continuation line without its leading blanks and the mark some board
// packages lay such lines out with ("| ", "+ ", "! ", "; ").
std::string_view without_layout_mark(std::string_view line) {
  line = without_leading_blanks(line);
  if (!line.empty() && std::string_view("|+!;").find(line.front()) != std::string_view::npos) {
    // At most one space goes with the mark, so deeper indentation stays: "  |   text" gives "
    // text".
    line.remove_prefix(1);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  return line;
}

// One name serves as the section's id, the index's link target and its data-area, by which the
// script finds the count to update; they have to stay the same.
std::string area_id(int number) {
  return "area-" + std::to_string(number);
}

}  // namespace

std::string grouped_digits(unsigned long long n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 1234567 before
    // the 2 (six left) and the 5 (three left). The test of i keeps 123456 from beginning with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string area_page_name(int number) {
  return area_id(number) + ".html";
}

std::string HtmlPage::head(const std::string& board_name, const std::string& subtitle,
                           bool filter) const {
  // Escaped once here, the name can go into both the title and the heading.
  const std::string board = text_(without_trailing_spaces(board_name));
  // The page may load nothing and run no script but its own.
  const std::string policy = "default-src 'none'; style-src 'unsafe-inline'; script-src 'sha256-" +
                             base64(platform::sha256(kHtmlScript)) + "'";
  std::string out;
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<meta name=\"color-scheme\" content=\"light dark\">\n";
  // The policy uses single quotes only, and base64 has none of either kind, so it fits the
  // double-quoted attribute unescaped.
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">\n";
  out += "<title>" + board + "</title>\n<style>" + std::string(kHtmlStyle) + "</style>\n";
  out += "</head>\n<body>\n<header>\n<h1>" + board + "</h1>\n<p class=\"note\">" + text_(subtitle) +
         "</p>\n</header>\n";
  // Beside the sections, not inside the header, so that it stays on top all
  // the way down the page.
  if (filter)
    out +=
        "<p id=\"find\" hidden><label for=\"filter\">Find a file by its name or "
        "description:</label><br><input type=\"search\" id=\"filter\" autocomplete=\"off\" "
        "spellcheck=\"false\"> <label class=\"switch\"><input type=\"checkbox\" id=\"newonly\"> "
        "New files only</label> <span id=\"shown\" class=\"count\" aria-live=\"polite\"></span>"
        "</p>\n";
  return out;
}

// Leaves main open for append_section, and bottom closes it. There is no data-area count here,
// which the script allows for.
std::string HtmlPage::area_top(const std::string& board_name, const std::string& subtitle) const {
  return head(board_name, subtitle, true) +
         "<nav id=\"areas\">\n<p><a href=\"index.html\">All file areas</a></p>\n</nav>\n<main>\n";
}

std::string HtmlPage::top(const std::string& board_name, const std::string& subtitle,
                          const std::vector<IndexedArea>& index, std::size_t room,
                          bool pages) const {
  std::string out = head(board_name, subtitle, !pages);
  out += "<nav id=\"areas\">\n<h2>File areas</h2>\n";
  if (index.empty()) {
    out += "<p>No files are listed.</p>\n";
  } else {
    std::size_t files = 0;
    unsigned long long bytes = 0;
    for (const IndexedArea& a : index) {
      files += a.files;
      // The sum stops at kMostBytes instead of wrapping round. Comparing with what is left avoids
      // the overflow that adding first would bring: with 10 bytes so far and an area of
      // kMostBytes, the total is kMostBytes.
      bytes = a.bytes > kMostBytes - bytes ? kMostBytes : bytes + a.bytes;
    }
    out += "<p class=\"count\" id=\"total\">" + files_and_bytes(files, bytes) + " in all</p>\n";
    out += "<ul>\n";
    for (const IndexedArea& a : index)
      out += "<li><a href=\"" + (pages ? area_page_name(a.number) : "#" + area_id(a.number)) +
             "\">" + text_(without_trailing_spaces(a.name)) +
             "</a> <span class=\"count\" data-area=\"" + area_id(a.number) + "\">(" +
             files_and_bytes(a.files, a.bytes) + ")</span></li>\n";
    out += "</ul>\n";
  }
  const std::string_view end = "</nav>\n<main>\n";
  // The blanks go before the closing tag, where they do not show. With 700 bytes so far, an end of
  // 14 and a room of 1000, 286 are added. Adding on the left side of the test keeps the unsigned
  // subtraction from wrapping when room is 0 or too small.
  if (out.size() + end.size() < room) out.append(room - out.size() - end.size(), ' ');
  out += end;
  return out;
}

// Appends to out and keeps what it holds. The row classes h, c and n are shared with the style
// sheet and the script, which filters and sorts by them, so a change here has to be made there
// too.
void HtmlPage::append_section(const IndexedArea& area, const std::vector<ListedBlock>& listed,
                              std::string& out, bool own_page) const {
  out += "<section id=\"" + area_id(area.number) + "\">\n<h2>";
  text_.append(without_trailing_spaces(area.name), out);
  // What the area offers, over its table: its files and their bytes.
  std::size_t files = 0;
  unsigned long long bytes = 0;
  // A block without a file adds to neither number.
  for (const ListedBlock& l : listed)
    if (l.file) ++files, bytes += static_cast<unsigned long long>(l.file->size);
  out += "</h2>\n<p class=\"count\">" + files_and_bytes(files, bytes) + "</p>\n";
  // The script reads the name from the first cell and the description from the fourth, and makes
  // sort buttons of the first three headings; the colspans below count on four columns as well.
  out +=
      "<table>\n<colgroup><col class=\"name\"><col class=\"size\"><col class=\"date\">"
      "<col></colgroup>\n<thead><tr><th scope=\"col\">Name</th><th scope=\"col\">Size</th>"
      "<th scope=\"col\">Date</th><th scope=\"col\">Description</th></tr></thead>\n<tbody>\n";
  // A board's page runs to tens of megabytes: each row is kept short, its
  // cells and rows ending where the next begins, as HTML lets them.
  for (const ListedBlock& l : listed) {
    const Block& b = *l.block;
    if (b.leading) {
      // The lines above the first entry: the area's header, its lines and
      // rulers as they stand.
      out += "<tr class=h><td colspan=4><pre>";
      for (std::size_t i = 0; i < b.lines.size(); ++i) {
        if (i > 0) out += '\n';
        text_.append(b.lines[i], out);
      }
      out += "</pre>\n";
      continue;
    }
    if (b.kind == Block::Kind::Comment) {
      // To the script this row starts a new group: sorting never moves files across it, and the
      // filter hides it when no file under it matches.
      out += "<tr class=c><th colspan=4>";
      for (std::size_t i = 0; i < b.lines.size(); ++i) {
        if (i > 0) out += "<br>";
        text_.append(i == 0 ? b.lines[i] : without_leading_blanks(b.lines[i]), out);
      }
      out += '\n';
      continue;
    }
    // A file changed in the last days is marked new.
    out += l.file && l.file->modified >= new_since_ ? "<tr class=n><td>" : "<tr><td>";
    if (l.file && !area.link_base.empty()) {
      out += "<a href=\"";
      // The base goes in as it stands, so it must already be fit for a URL in double quotes and
      // end so that a name can follow directly.
      out += area.link_base;
      // The link uses the name on the host, the text shown the name in the entry. The encoded name
      // holds nothing that HTML would need escaped.
      out += percent_encoded(l.file->host_name);
      out += "\">";
      text_.append(b.name(), out);
      out += "</a>";
    } else {
      text_.append(b.name(), out);
    }
    if (l.file) {
      out += "<td>";
      // The script takes these commas out again before it compares sizes.
      out += grouped_digits(static_cast<unsigned long long>(l.file->size));
      out += "<td>";
      out += iso_date(l.file->modified);
    } else {
      // Both cells are written so that the description stays the fourth. The date cell must stay
      // wholly empty, as the style sheet leaves out its "Date" label by :empty; the script sorts
      // "missing" as -1, below a file of 0 bytes.
      out += "<td class=m>missing<td>";
    }
    out += "<td>";
    // An entry must have at least one line, since front() is taken unchecked.
    text_.append(descriptions::description_text(b.lines.front(), true), out);
    // Each line of the description is a line of its own, without the mark
    // that lays it out in FILES.BBS.
    for (std::size_t i = 1; i < b.lines.size(); ++i) {
      out += "<br>";
      text_.append(without_layout_mark(b.lines[i]), out);
    }
    out += '\n';
  }
  out += "</tbody>\n</table>\n<p class=\"back\"><a href=\"";
  // "#areas" is the id of the index that top writes on the same page.
  out += own_page ? "index.html" : "#areas";
  out += "\">Back to the file areas</a></p>\n</section>\n";
}

std::string HtmlPage::bottom() const {
  // Nothing may stand between the script tags but kHtmlScript itself: head puts its hash in the
  // policy, and one more newline would make browsers refuse to run it.
  return "</main>\n<script>" + std::string(kHtmlScript) + "</script>\n</body>\n</html>\n";
}

namespace {

std::string files_and_bytes(std::size_t files, unsigned long long bytes) {
  return grouped_digits(files) + (files == 1 ? " file, " : " files, ") + size_in_units(bytes);
}

}  // namespace

std::string percent_encoded(std::string_view part) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : part) {
    // A plain char may be signed; without the cast, a byte such as 0xE9 could give a negative
    // index into kHex instead of "%E9".
    const unsigned char u = static_cast<unsigned char>(c);
    const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                            (u >= '0' && u <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::string size_in_units(unsigned long long bytes) {
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  // Units begin at KB, and each further step divides by 1024: 3482 bytes are 3.4 KB. TB is the
  // last unit, so larger sizes only get more digits.
  double size = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  while (size >= 1024 && unit + 1 < std::size(kUnits)) size /= 1024, ++unit;
  // Even kMostBytes fits, as "16777216 TB".
  char text[32];
  std::snprintf(text, sizeof text, size < 10 ? "%.1f %s" : "%.0f %s", size, kUnits[unit]);
  return text;
}

}  // namespace batch

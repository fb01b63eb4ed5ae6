// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/name_rule.h"

#include <algorithm>
#include <array>

#include "descriptions/blocks.h"
#include "descriptions/dos_name_key.h"

namespace fileops {

namespace {

std::string_view text_of(const Entry& e) {
  return {e.data, e.size};
}

bool begins_with(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// What a byte is to a name: it ends a word (a blank, a line end), or it may
// stand in a DOS name in capitals.
constexpr std::uint8_t kEndsWord = 1, kInName = 2;
constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (char c : std::string_view(" \t\r\n")) kinds[static_cast<unsigned char>(c)] = kEndsWord;
  for (int c = 'A'; c <= 'Z'; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  for (int c = '0'; c <= '9'; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  for (char c : std::string_view("!#$%&'()-@^_`{}~"))
    kinds[static_cast<unsigned char>(c)] = kInName;
  for (int c = 0x80; c < 0x100; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  return kinds;
}();

// The first word of a line (up to a blank or a line end) and whether it is
// in its own DOS form, found in one pass.
struct FirstWord {
  std::size_t size = 0;
  bool in_form = false;
};

FirstWord first_word(std::string_view line) {
  FirstWord w;
  std::size_t dot = std::string_view::npos;
  bool form = true;
  for (; w.size < line.size(); ++w.size) {
    const std::uint8_t kind = kByteKinds[static_cast<unsigned char>(line[w.size])];
    if (kind & kEndsWord) break;
    if (kind & kInName) continue;
    if (line[w.size] == '.' && dot == std::string_view::npos)
      dot = w.size;
    else
      form = false;
  }
  const std::size_t base = dot == std::string_view::npos ? w.size : dot;
  const std::size_t ext = dot == std::string_view::npos ? 0 : w.size - dot - 1;
  w.in_form =
      form && base >= 1 && base <= 8 && ext <= 3 && (dot == std::string_view::npos || ext > 0);
  return w;
}

}  // namespace

void NameRule::named_elsewhere(std::string_view name) {
  named_otherwise_.insert(descriptions::dos_name_key(name));
}

bool NameRule::note_shape(std::size_t position) const {
  const std::string_view line = lines_[position];
  if (line.data() == leading_text_) return false;
  const FirstWord w = first_word(line);
  if (w.size == line.size()) {  // a name alone (no line is empty here)
    alone_[position] = 1;
    in_form_[position] = w.in_form;
    return !w.in_form;
  }
  // A line that continues another names no file. An entry whose name is not
  // its text's first word as it stands (quoted, or in another form) is not
  // found among the sorted texts.
  return w.size != 0 && (line.front() == '"' || !w.in_form);
}

void NameRule::note_rest(std::size_t position) {
  const std::string_view line = lines_[position];
  if (alone_[position]) {
    other_forms_[descriptions::dos_name_key(line)].push_back(static_cast<std::uint32_t>(position));
    return;
  }
  if (const std::string_view name = descriptions::entry_name(line); !name.empty())
    named_otherwise_.insert(descriptions::dos_name_key(name));
}

bool NameRule::named_in_sorted(const Entries& sorted, std::size_t from,
                               std::string_view key) const {
  // The texts that begin with the key follow each other; those that go on
  // with a TAB or a space come before those that go on with a letter.
  auto first = sorted.begin() + static_cast<std::ptrdiff_t>(from);
  if (from == 0)
    first = std::lower_bound(first, sorted.end(), key,
                             [](const Entry& e, std::string_view k) { return text_of(e) < k; });
  for (auto it = first; it != sorted.end(); ++it) {
    const std::string_view text = text_of(*it);
    if (!begins_with(text, key)) return false;
    if (text.size() == key.size() || it->data == leading_text_) continue;
    // (A block's text goes on with its line end.)
    const char next = text[key.size()];
    if (next == ' ' || next == '\t' || next == '\r' || next == '\n') return true;
    if (static_cast<unsigned char>(next) > ' ') return false;
  }
  return false;
}

std::vector<std::uint32_t> NameRule::members(const Entries& sorted, const std::string& key) const {
  std::vector<std::uint32_t> found;
  // The copies of the name in its own DOS form, wherever they sorted.
  auto at = std::lower_bound(sorted.begin(), sorted.end(), std::string_view(key),
                             [](const Entry& e, std::string_view k) { return text_of(e) < k; });
  for (; at != sorted.end() && text_of(*at) == key; ++at)
    if (alone_[at->position]) found.push_back(at->position);
  if (auto it = other_forms_.find(key); it != other_forms_.end())
    found.insert(found.end(), it->second.begin(), it->second.end());
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

template <class PositionAt>
std::uint32_t NameRule::keeper(std::size_t count, const PositionAt& position_at) const {
  // One of the file's before a listed one; of the same kind, the last.
  std::uint32_t keep = position_at(0);
  bool keep_listed = listed_ && listed_->has(lines_[keep].data());
  for (std::size_t i = 1; i < count; ++i) {
    const std::uint32_t p = position_at(i);
    const bool is_listed = listed_ && listed_->has(lines_[p].data());
    if (!is_listed || keep_listed) {
      keep = p;
      keep_listed = is_listed;
    }
  }
  return keep;
}

bool NameRule::decide_alone(const Entries& sorted, const std::vector<Follows>& follows,
                            std::size_t first, std::size_t end, std::uint32_t rank,
                            TextRanks& marks) const {
  const std::string_view text = text_of(sorted[first]);
  // The usual case: a name in its own form, of no other form and named by no
  // entry in another form. Only its copies count, and entries of its name
  // sort right after them: none when the text after them does not begin
  // with the name, as the sort noted.
  if (!in_form_[sorted[first].position] ||
      (!other_forms_.empty() && other_forms_.count(std::string(text))))
    return false;
  if (!named_otherwise_.empty() && named_otherwise_.count(std::string(text))) return true;
  if (end < sorted.size() && follows[end] == Follows::extends && named_in_sorted(sorted, end, text))
    return true;
  marks[keeper(end - first, [&](std::size_t i) { return sorted[first + i].position; })] = rank;
  return true;
}

void NameRule::decide(const Entries& sorted, const std::vector<Follows>& follows, std::size_t first,
                      std::size_t end, std::uint32_t rank, TextRanks& marks) {
  if (!decided_.empty() && decided_.count(sorted[first].position)) {
    for (std::size_t c = first; c < end; ++c)
      if (decided_.at(sorted[c].position)) marks[sorted[c].position] = rank;
    return;
  }
  if (decide_alone(sorted, follows, first, end, rank, marks)) return;
  const std::string_view text = text_of(sorted[first]);
  const bool own_form = in_form_[sorted[first].position];
  // A name of several forms: the group of its DOS name is decided whole.
  const std::string key = own_form ? std::string(text) : descriptions::dos_name_key(text);
  const std::vector<std::uint32_t> group = members(sorted, key);
  const bool described = named_otherwise_.count(key) || named_in_sorted(sorted, 0, key);
  const std::uint32_t keep =
      described ? UINT32_MAX : keeper(group.size(), [&](std::size_t i) { return group[i]; });
  for (std::uint32_t p : group) decided_[p] = p == keep;
  for (std::size_t c = first; c < end; ++c)
    if (decided_.at(sorted[c].position)) marks[sorted[c].position] = rank;
}

}  // namespace fileops

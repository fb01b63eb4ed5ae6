// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/unified_diff.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <vector>

namespace batch {

namespace {

constexpr std::size_t kContext = 3;

std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

enum class Op : char { Same = ' ', Removed = '-', Added = '+' };

struct Edit {
  Op op;
  std::size_t a, b;  // positions in the old and the new lines
};

// Patience diff: lines that occur once on each side anchor the two sides to
// each other (the longest run of anchors in the same order), and the gaps
// between anchors are compared the same way. Fast on files of many distinct
// lines, such as descriptions files; a gap without anchors is replaced whole.
class PatienceDiff {
 public:
  PatienceDiff(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
      : a_(a), b_(b) {}

  std::vector<Edit> run() {
    compare(0, a_.size(), 0, b_.size(), 0);
    return std::move(edits_);
  }

 private:
  static constexpr int kMaxDepth = 64;

  void same(std::size_t i, std::size_t j) { edits_.push_back({Op::Same, i, j}); }

  void replace(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
    for (std::size_t i = a0; i < a1; ++i) edits_.push_back({Op::Removed, i, b0});
    for (std::size_t j = b0; j < b1; ++j) edits_.push_back({Op::Added, a1, j});
  }

  void compare(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1, int depth) {
    while (a0 < a1 && b0 < b1 && a_[a0] == b_[b0]) same(a0++, b0++);
    std::size_t tail = 0;
    while (a1 - tail > a0 && b1 - tail > b0 && a_[a1 - tail - 1] == b_[b1 - tail - 1]) ++tail;
    std::size_t a_end = a1 - tail, b_end = b1 - tail;
    std::vector<std::pair<std::size_t, std::size_t>> anchors;
    if (a0 < a_end && b0 < b_end && depth < kMaxDepth)
      anchors = unique_anchors(a0, a_end, b0, b_end);
    if (anchors.empty()) {
      replace(a0, a_end, b0, b_end);
    } else {
      std::size_t i = a0, j = b0;
      for (auto [ai, bj] : anchors) {
        compare(i, ai, j, bj, depth + 1);
        same(ai, bj);
        i = ai + 1, j = bj + 1;
      }
      compare(i, a_end, j, b_end, depth + 1);
    }
    for (std::size_t t = 0; t < tail; ++t) same(a_end + t, b_end + t);
  }

  // The lines found exactly once in each range, as (old, new) positions in
  // the longest chain that rises on both sides.
  std::vector<std::pair<std::size_t, std::size_t>> unique_anchors(std::size_t a0, std::size_t a1,
                                                                  std::size_t b0, std::size_t b1) {
    struct Seen {
      int in_a = 0, in_b = 0;
      std::size_t at_a = 0, at_b = 0;
    };
    std::unordered_map<std::string_view, Seen> seen;
    for (std::size_t i = a0; i < a1; ++i) {
      Seen& s = seen[a_[i]];
      ++s.in_a, s.at_a = i;
    }
    for (std::size_t j = b0; j < b1; ++j) {
      auto it = seen.find(b_[j]);
      if (it != seen.end()) ++it->second.in_b, it->second.at_b = j;
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = a0; i < a1; ++i) {
      const Seen& s = seen[a_[i]];
      if (s.in_a == 1 && s.in_b == 1) pairs.emplace_back(i, s.at_b);
    }
    // The longest rising run of new positions, by patience sorting.
    std::vector<std::size_t> tops, top_index, back(pairs.size(), SIZE_MAX);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      std::size_t j = pairs[k].second;
      auto pos =
          static_cast<std::size_t>(std::lower_bound(tops.begin(), tops.end(), j) - tops.begin());
      if (pos > 0) back[k] = top_index[pos - 1];
      if (pos == tops.size()) {
        tops.push_back(j), top_index.push_back(k);
      } else {
        tops[pos] = j, top_index[pos] = k;
      }
    }
    std::vector<std::pair<std::size_t, std::size_t>> chain;
    for (std::size_t k = top_index.empty() ? SIZE_MAX : top_index.back(); k != SIZE_MAX;
         k = back[k])
      chain.push_back(pairs[k]);
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  const std::vector<std::string_view>& a_;
  const std::vector<std::string_view>& b_;
  std::vector<Edit> edits_;
};

// "start,count" of a hunk side; diff gives the line before an empty side.
std::string range(std::size_t first, std::size_t count) {
  std::size_t shown = count == 0 ? first : first + 1;
  return count == 1 ? std::to_string(shown) : std::to_string(shown) + "," + std::to_string(count);
}

void append_line(std::string& out, char mark, std::string_view line) {
  out += mark;
  out.append(line);
  if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

}  // namespace

std::string unified_diff(std::string_view old_bytes, std::string_view new_bytes,
                         const std::string& label, bool old_exists) {
  if (old_bytes == new_bytes && old_exists) return {};
  std::vector<std::string_view> a = split_lines(old_bytes), b = split_lines(new_bytes);
  std::vector<Edit> edits = PatienceDiff(a, b).run();

  std::string out =
      "--- " + (old_exists ? label : std::string("/dev/null")) + "\n+++ " + label + "\n";
  std::size_t i = 0;
  while (i < edits.size()) {
    if (edits[i].op == Op::Same) {
      ++i;
      continue;
    }
    // A hunk: from kContext lines before this change to kContext after the
    // last change that lies within 2 * kContext of the one before it.
    std::size_t start = i >= kContext ? i - kContext : 0;
    while (start < i && edits[start].op != Op::Same) ++start;
    std::size_t end = i;
    for (std::size_t j = i; j < edits.size(); ++j) {
      if (edits[j].op != Op::Same) {
        end = j + 1;
      } else if (j - end + 1 > 2 * kContext) {
        break;
      }
    }
    std::size_t stop = std::min(edits.size(), end + kContext);
    std::size_t old_first = edits[start].a, new_first = edits[start].b;
    std::size_t old_count = 0, new_count = 0;
    for (std::size_t j = start; j < stop; ++j) {
      if (edits[j].op != Op::Added) ++old_count;
      if (edits[j].op != Op::Removed) ++new_count;
    }
    out += "@@ -" + range(old_first, old_count) + " +" + range(new_first, new_count) + " @@\n";
    for (std::size_t j = start; j < stop; ++j) {
      const Edit& e = edits[j];
      append_line(out, static_cast<char>(e.op), e.op == Op::Added ? b[e.b] : a[e.a]);
    }
    i = stop;
  }
  return out;
}

std::string patch_name(const std::string& host_path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path whole = fs::absolute(host_path, ec).lexically_normal();
  const fs::path here = fs::current_path(ec);
  if (ec) return host_path;
  const fs::path inside = whole.lexically_relative(here);
  if (inside.empty() || *inside.begin() == "..") return whole.string();
  return inside.string();
}

}  // namespace batch

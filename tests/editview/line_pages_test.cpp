// SPDX-License-Identifier: GPL-3.0-or-later
// The paging of the browser and the placement screen on its own: the first
// page, the next one, the wrap after the last, and lists of any length.

#include "editview/line_pages.h"

#include <gtest/gtest.h>

namespace {

struct Page {
  int first, last;
  bool operator==(const Page&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Page& p) {
  return out << "{" << p.first << ", " << p.last << "}";
}

Page first_page(int count) {
  session::BrowserPage page;
  page.first = 99, page.last = 99;
  editview::set_first_page(page, count);
  return {page.first, page.last};
}

Page next_page(Page from, int count) {
  session::BrowserPage page;
  page.first = from.first, page.last = from.last;
  editview::set_next_page(page, count);
  return {page.first, page.last};
}

TEST(LinePages, TheFirstPageAndEachNextOneAndTheWrapAfterTheLast) {
  const struct {
    int count;
    Page first;
  } firsts[] = {{0, {1, 0}},   {1, {1, 1}},   {11, {1, 11}},
                {12, {1, 12}}, {13, {1, 12}}, {30, {1, 12}}};
  for (const auto& c : firsts) EXPECT_EQ(first_page(c.count), c.first) << c.count;

  const struct {
    Page from;
    int count;
    Page next;
  } nexts[] = {
      {{1, 12}, 30, {13, 24}},   // twelve lines on
      {{13, 24}, 30, {25, 30}},  // the last page stops at the last line
      {{25, 30}, 30, {1, 12}},   // after it, the first again
      {{1, 12}, 12, {1, 12}},    // a list of one page stays on it
      {{1, 0}, 0, {1, 0}},       // an empty list
      {{13, 24}, 14, {1, 12}},   // lines gone since: past the end is the first page
      {{1, 12}, 13, {13, 13}},   // one line on the second page
  };
  for (const auto& c : nexts)
    EXPECT_EQ(next_page(c.from, c.count), c.next) << c.from << " of " << c.count;
}

}  // namespace

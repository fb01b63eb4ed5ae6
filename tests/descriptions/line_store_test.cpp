// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/line_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "support/dos_code.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace descriptions {
namespace {

using testing_support::code_of;
using testing_support::not_a_file_kinds;
using testing_support::TempDir;
using testing_support::write_file;

// Each line as its text and as the view that was handed out for it, so that
// a view that still reads right but points elsewhere is caught too.
struct Held {
  std::vector<std::string_view> views;
  std::vector<std::string> texts;

  void add(std::string_view view, std::string text) {
    views.push_back(view);
    texts.push_back(std::move(text));
  }
  void expect_intact(const std::vector<std::string_view>& now, const char* when) const {
    ASSERT_EQ(now.size(), views.size()) << when;
    for (std::size_t i = 0; i < views.size(); ++i) {
      ASSERT_EQ(now[i].data(), views[i].data()) << when << ", line " << i;
      ASSERT_EQ(now[i], texts[i]) << when << ", line " << i;
    }
  }
};

TEST(LineStore, AFileIsSplitByItsOwnLineEndsAndCopiesFollowInOrder) {
  TempDir dir;
  write_file(dir / "crlf.bbs", "A.ZIP one\r\n two\n\n");
  write_file(dir / "lf.bbs", "B.ZIP x\n\nC.ZIP y\n");
  LineStore store;
  EXPECT_EQ(store.append_file(dir / "crlf.bbs"), platform::LineEnds::CrLf);
  store.append("between");
  EXPECT_EQ(store.append_file(dir / "lf.bbs"), platform::LineEnds::Lf);
  store.append("");
  EXPECT_EQ(store.strings(), (std::vector<std::string>{"A.ZIP one", " two", "between", "B.ZIP x",
                                                       "", "C.ZIP y", ""}));
}

TEST(LineStore, AFileThatCannotBeReadIsRefusedAsTheReaderRefusesItAndChangesNothing) {
  TempDir dir;
  LineStore store;
  store.append("kept");
  EXPECT_EQ(code_of([&] { store.append_file(dir / "FILES.BBS"); }), platform::code::kFileNotFound);
  int k = 0;
  for (const auto& kind : not_a_file_kinds()) {
    const std::string path = dir / ("FILES" + std::to_string(++k) + ".BBS");
    kind.make(path);
    const int refused = code_of([&] { platform::LineReader reader(path); });
    EXPECT_NE(refused, 0) << kind.what;
    EXPECT_EQ(code_of([&] { store.append_file(path); }), refused) << kind.what;
  }
  EXPECT_EQ(store.strings(), std::vector<std::string>{"kept"});
}

// Copies of every size, together far more than a block of 64 KiB, single
// texts larger than one, texts that fill a block exactly and texts one byte
// too long for the room left: no copy moves an earlier one.
TEST(LineStore, CopiesPastABlocksEndLeaveEveryEarlierLineInPlace) {
  constexpr std::size_t kBlock = 1 << 16;
  std::mt19937 random(64);
  std::vector<std::size_t> many;
  for (int i = 0; i < 4000; ++i) many.push_back(random() % 90);
  const std::vector<std::vector<std::size_t>> size_lists = {
      many,
      {kBlock - 1, 1, 1},
      {kBlock - 7, 8, 3},
      {kBlock - 1000, 999, 2},
      {10, kBlock, 10, kBlock + 1, 0, 5},
      {70000, 10, 200000, 10},
  };
  for (std::size_t k = 0; k < size_lists.size(); ++k) {
    LineStore store;
    Held held;
    for (std::size_t i = 0; i < size_lists[k].size(); ++i) {
      std::string text(size_lists[k][i], static_cast<char>('A' + i % 26));
      store.append(text);
      held.add(store.lines.back(), std::move(text));
    }
    // keep() alone, its copy outside the lines.
    const std::string_view kept = store.keep(std::string(100, 'k'));
    held.expect_intact(store.lines, ("size list " + std::to_string(k)).c_str());
    EXPECT_EQ(kept, std::string(100, 'k'));
  }
}

// The store moved, and one store's lines appended to another's: the views
// go on pointing at the same text, in the store that now owns it.
TEST(LineStore, ViewsOutliveAMoveAndTheStoreTheyWereAppendedFrom) {
  TempDir dir;
  std::string big_file;
  for (int i = 0; i < 20000; ++i) big_file += "NAME" + std::to_string(i) + ".ZIP d\r\n";
  write_file(dir / "big.bbs", big_file);
  write_file(dir / "small.bbs", "S.ZIP\r\n");

  LineStore first;
  first.append_file(dir / "small.bbs");
  first.append("first copy");
  Held held;
  for (std::string_view v : first.lines) held.add(v, std::string(v));
  {
    LineStore other;
    other.append("other copy");
    other.append(std::string(300000, 'o'));
    other.append_file(dir / "big.bbs");
    for (std::string_view v : other.lines) held.add(v, std::string(v));
    first.append(std::move(other));
  }
  held.expect_intact(first.lines, "after the appended store is gone");
  first.append("after");
  LineStore moved = std::move(first);
  moved.lines.pop_back();
  held.expect_intact(moved.lines, "after the move");
  EXPECT_EQ(moved.strings().size(), 2 + 2 + 20000u);
}

}  // namespace
}  // namespace descriptions

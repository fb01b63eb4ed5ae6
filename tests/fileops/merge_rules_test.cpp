// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/merge_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>

#include "fileops/head_sort.h"
#include "fileops/literal_rules.h"

namespace fileops {
namespace {

descriptions::TagList tags_of(std::vector<std::string> slots) {
  descriptions::TagList t;
  for (std::size_t i = 0; i < 10; ++i)
    t.slots[i] = i < slots.size() ? slots[i] : "*** NOT USED ***";
  return t;
}

// The rules move views of lines; these run them on lists of strings.
std::vector<std::string> described_removed(const std::vector<std::string>& lines,
                                           const descriptions::TagList& tags) {
  Lines views(lines.begin(), lines.end());
  remove_described(views, tags);
  return {views.begin(), views.end()};
}

std::vector<std::string> sorted_by_name(const std::vector<std::string>& lines) {
  Lines views(lines.begin(), lines.end());
  sort_by_name(views);
  return {views.begin(), views.end()};
}

// The duplicate removal and the sort by name give what the literal rules give.
void expect_the_literal_rules(const std::vector<std::string>& lines,
                              const descriptions::TagList& tags, const std::string& what) {
  std::vector<std::string> slow = lines;
  literal::remove_described(slow, tags);
  EXPECT_EQ(described_removed(lines, tags), slow) << what;
  slow = lines;
  literal::sort_by_name(slow);
  EXPECT_EQ(sorted_by_name(lines), slow) << what;
}

// The duplicate removal, then the sort by name on the ranks it found.
std::vector<std::string> removed_and_sorted_on_ranks(const std::vector<std::string>& lines,
                                                     const descriptions::TagList& tags) {
  Lines views(lines.begin(), lines.end());
  TextRanks ranks;
  remove_described(views, tags, &ranks);
  EXPECT_EQ(ranks.size(), views.size());
  sort_by_name(views, &ranks);
  return {views.begin(), views.end()};
}

config::TrapLines traps_of(std::vector<std::string> lines) {
  config::TrapLines t;
  for (std::size_t i = 0; i < 10; ++i) t[i] = i < lines.size() ? lines[i] : "*** NOT USED ***";
  return t;
}

// A line of the random lists: names that are prefixes of one another,
// identical lines, comment lines, empty and space-led lines are common.
std::string random_line(std::mt19937& rng) {
  static const std::vector<std::string> pieces = {"A",
                                                  "A.B",
                                                  "A.BAT",
                                                  "AB",
                                                  "FOO",
                                                  "FOO.ZIP",
                                                  "FOO.ZIP x",
                                                  "FOOBAR.ZIP",
                                                  "README.",
                                                  "README.TXT",
                                                  "README",
                                                  "--- c",
                                                  "---",
                                                  "-",
                                                  " cont",
                                                  "",
                                                  " ",
                                                  "a.b",
                                                  "Z.Z y",
                                                  "A.B  d",
                                                  ".",
                                                  "LONGNAME.ZIP",
                                                  "LONGNAME.ZIP d",
                                                  "LONGNAMES.Z",
                                                  std::string("A\0", 2),
                                                  "\x80.Z"};
  std::string s = pieces[rng() % pieces.size()];
  if (rng() % 4 == 0) s += static_cast<char>("xyz \x80"[rng() % 5]);
  return s;
}

// Small lists of such lines.
std::vector<std::string> random_list(std::mt19937& rng) {
  std::vector<std::string> out;
  std::size_t n = rng() % 12;
  for (std::size_t i = 0; i < n; ++i) out.push_back(random_line(rng));
  return out;
}

// The listed names are known by where their text lies: names kept one after
// the other, as a listing keeps them, with one left out of the list; a line
// whose text follows the last name; a name kept apart; an empty name.
TEST(MergeRules, AListedNameIsKnownByItsTextAndNoOtherLineIs) {
  const std::string kept = "A.ZIPB.ZIPC.ZIPD.ZIP joined text after the names";
  const std::string apart = "E.ZIP";
  const std::string_view in_kept(kept);
  const std::vector<std::string_view> listed = {in_kept.substr(0, 5), in_kept.substr(10, 5),
                                                in_kept.substr(15, 5), apart,
                                                in_kept.substr(20, 0)};
  const fileops::ListedNames names(listed);
  const struct {
    const char* what;
    const char* text;
    bool listed;
  } cases[] = {
      {"the first name", kept.data(), true},
      {"a name left out of the list", kept.data() + 5, false},
      {"a name after it", kept.data() + 10, true},
      {"the last name of the run", kept.data() + 15, true},
      {"the text right after the names", kept.data() + 20, false},
      {"a name kept apart", apart.data(), true},
      {"a line that is no name", "E.ZIP", false},
  };
  for (const auto& c : cases) EXPECT_EQ(names.has(c.text), c.listed) << c.what;
}

TEST(MergeRules, DuplicateRemovalEqualsTheRestartingRuleOnRandomLists) {
  std::mt19937 rng(20261222);
  const descriptions::TagList tag_sets[] = {tags_of({"---"}), tags_of({"-", "---"}), tags_of({}),
                                            tags_of({"", "A"})};
  for (int round = 0; round < 5000; ++round) {
    std::vector<std::string> lines = random_list(rng);
    const descriptions::TagList& tags = tag_sets[round % 4];
    std::vector<std::string> fast = described_removed(lines, tags), slow = lines;
    literal::remove_described(slow, tags);
    ASSERT_EQ(fast, slow) << "round " << round;
  }
}

// Lists on which the single pass over sorted lines could go wrong, each
// checked in many orders against the restarting rule.
TEST(MergeRules, DuplicateRemovalOnItsDelicateCasesInAnyOrder) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
      {"a leading part of several others", {"A", "A.B", "A.BAT", "A.B x", "A.BA", "AB", "A.BAT y"}},
      {"identical lines among comment lines",
       {"X.ZIP", "--- c", "X.ZIP", "--- c", "X.ZIP", "---", "--- c x"}},
      {"empty lines between", {"A.ZIP", "", "A.ZIP", "", "", "A.ZIP a", "", "B.ZIP"}},
      {"a leading part of comment lines only", {"--", "--- c", "-", "--- c", "--"}},
      {"long common starts past eight bytes",
       {"LONGNAME1.ZIP", "LONGNAME1.ZIP d", "LONGNAME1.ZI", "LONGNAME1.ZIP", "LONGNAME10.ZIP",
        "LONGNAME1.ZIP d"}},
      {"bytes above 127 and NUL bytes",
       {"\x80", "\x80.ZIP", std::string("A\0", 2), "A", std::string("A\0B", 3), "A\x7f", "A"}},
      {"identical copies of a line that something else begins with",
       {"F.ZIP", "F.ZIP", "F.ZIP x", "F.ZIP", "G.ZIP", "G.ZIP"}},
      {"names beside entries of longer and shorter names, and a comment line of one",
       {"FOO.ZIP", "FOO.ZIPX desc", "FOO.ZI desc", "BAR.ZIP", "BAR.ZIP\tdesc", "BAR.ZIP", "BAZ.ZIP",
        "BAZ.ZIP ", "baz.zip", "QUX.ZIP", "QUX.ZIP\r\n more", "\"QUX.ZIP\" q"}},
  };
  const descriptions::TagList tag_sets[] = {tags_of({"---"}), tags_of({"-"}),
                                            tags_of({"", "X.ZIP"}), tags_of({"", "BAR.ZIP\td"})};
  std::mt19937 rng(19);
  for (const auto& c : cases) {
    for (const descriptions::TagList& tags : tag_sets) {
      std::vector<std::string> lines = c.lines;
      for (int order = 0; order < 60; ++order) {
        std::vector<std::string> fast = described_removed(lines, tags), slow = lines;
        literal::remove_described(slow, tags);
        ASSERT_EQ(fast, slow) << c.what << ", order " << order;
        std::shuffle(lines.begin(), lines.end(), rng);
      }
    }
  }
}

// Two lines that share their first eight bytes are put in order on their
// own; each pair in both orders, against the literal rules and the ranks.
TEST(MergeRules, PairsOfLinesOfOneStartEqualTheLiteralRules) {
  using namespace std::string_literals;
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"ABCDEFGH1", "ABCDEFGH1 x"},
      {"ABCDEFGH12345678", "ABCDEFGH12345678"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ"},
      {"ABCDEFGH\0"s, "ABCDEFGH"},
      {"ABCDEFGH\0\0\0\0\0\0\0\0\0"s, "ABCDEFGH\0"s},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYz"},
      {"ABCDEFGH\x80", "ABCDEFGH\x7f"},
      {"ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVW"},
      {"FOOBAR.ZIP", "FOOBAR.ZIP  A description"},
  };
  const descriptions::TagList tags = tags_of({"---"});
  for (const auto& [a, b] : pairs) {
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{a, b}, std::vector<std::string>{b, a},
          std::vector<std::string>{"X.ZIP", b, "--- c", a, "Y.ZIP"}}) {
      expect_the_literal_rules(lines, tags, a + " | " + b);
      EXPECT_EQ(removed_and_sorted_on_ranks(lines, tags),
                sorted_by_name(described_removed(lines, tags)))
          << a << " | " << b;
    }
  }
}

// Hundreds of lines that share their first bytes make the sort go on to the
// bytes after them, level by level.
TEST(MergeRules, LongRunsOfLinesWithACommonStartEqualTheLiteralRules) {
  std::mt19937 rng(31);
  const std::string start = "                          continued description ";
  const std::vector<std::string> ends = {"",
                                         "1",
                                         "12",
                                         "2",
                                         " ",
                                         "1 x",
                                         std::string(1, '\0'),
                                         std::string(8, '\0'),
                                         std::string(9, '\0') + "x",
                                         "\x80",
                                         std::string(20, 'z'),
                                         "1" + std::string(30, 'y')};
  // Continuation lines, and starts so long that the bytes the lines share
  // run past the first two thousand or end just before them.
  const std::string starts[] = {start,
                                start,
                                start,
                                std::string(2050, ' '),
                                std::string(2030, ' ') + "x",
                                std::string(2037, '-')};
  const descriptions::TagList tags = tags_of({"---"});
  for (int round = 0; round < 6; ++round) {
    const std::string& common = starts[round];
    std::vector<std::string> lines;
    for (int i = 0; i < 420; ++i) {
      std::string line = common.substr(0, common.size() - rng() % 3) + ends[rng() % ends.size()];
      if (i % 7 == 0) line = "NAME" + std::to_string(rng() % 5) + ".ZIP";
      if (i % 11 == 0) line = "--- comment";
      lines.push_back(line);
    }
    expect_the_literal_rules(lines, tags, "round " + std::to_string(round));
  }
}

// The ranks of the texts order the sort by name as the texts do, comment
// lines (which have none) among them.
TEST(MergeRules, TheSortByNameOnRanksEqualsTheSortOnTexts) {
  std::mt19937 rng(8);
  const descriptions::TagList tag_sets[] = {tags_of({"---"}), tags_of({"-", "A"}), tags_of({})};
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> lines = random_list(rng);
    if (round % 10 == 0)
      for (int i = 0; i < 80; ++i) lines.push_back(std::string(3, ' ') + random_line(rng));
    const descriptions::TagList& tags = tag_sets[round % 3];
    ASSERT_EQ(removed_and_sorted_on_ranks(lines, tags),
              sorted_by_name(described_removed(lines, tags)))
        << "round " << round;
  }
}

TEST(MergeRules, BothSortsEqualTheExchangePassesOnRandomLists) {
  std::mt19937 rng(7);
  for (int round = 0; round < 5000; ++round) {
    std::vector<std::string> lines = random_list(rng);
    std::vector<std::string> fast = sorted_by_name(lines), slow = lines;
    literal::sort_by_name(slow);
    ASSERT_EQ(fast, slow) << "round " << round;
    fast = lines, slow = lines;
    sort_whole_lines(fast);
    literal::sort_whole_lines(slow);
    ASSERT_EQ(fast, slow) << "round " << round;
  }
}

// Lists long enough for the sorts to go by their radix sort, some of them all
// behind one start of more than eight or sixteen bytes, so that the
// duplicate removal sorts on by the bytes after it.
TEST(MergeRules, LongRandomListsEqualTheLiteralRules) {
  std::mt19937 rng(65);
  const descriptions::TagList tag_sets[] = {tags_of({"---"}), tags_of({"-", "---"}), tags_of({})};
  const std::string starts[] = {"", "SAMESTART", "A LONGER START. PAST 16"};
  for (int round = 0; round < 9; ++round) {
    std::vector<std::string> lines;
    const std::size_t n = 65 + rng() % 400;
    for (std::size_t i = 0; i < n; ++i) lines.push_back(starts[round % 3] + random_line(rng));
    const descriptions::TagList& tags = tag_sets[round % 3];
    expect_the_literal_rules(lines, tags, "round " + std::to_string(round));
  }
}

// Lists as big as real areas, with the collisions they bring (many copies of
// short names, long runs of identical continuation lines), against the same
// rules put plainly: a comparison sort of (text, position) and one pass, and
// a stable sort by key, then line. Lists of over 262,144 lines are placed by
// their first two bytes before they are sorted, shorter ones by their first;
// lists of over 32,768 are sorted on two cores or more where there are.
TEST(MergeRules, BigListsEqualThePlainlyPutRules) {
  std::mt19937 rng(2026);
  const descriptions::TagList tags = tags_of({"---"});
  static const char letters[] = "AB0.Z ";
  for (std::size_t n : {3000, 60000, 70000, 200000, 300000}) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < n; ++i) {
      std::string name;
      for (std::size_t k = 1 + rng() % 9; k > 0; --k) name += letters[rng() % 4];
      name += ".ZIP";
      switch (rng() % 5) {
        case 0:
          lines.push_back(name);
          break;
        case 1:
          lines.push_back(name + "  file " + std::to_string(rng() % 40));
          break;
        case 2:
          lines.push_back(std::string(20 + rng() % 3, ' ') + "more " + std::to_string(rng() % 30));
          break;
        case 3:
          lines.push_back(random_line(rng));
          break;
        default:
          lines.push_back(name + std::string(rng() % 30, 'x'));
          break;
      }
    }
    std::vector<std::string> expected = fileops::reference::plainly_removed(lines, tags);
    ASSERT_EQ(described_removed(lines, tags), expected) << n << " lines";
    // The sort by name of what stays, on the ranks the removal found.
    EXPECT_EQ(removed_and_sorted_on_ranks(lines, tags),
              fileops::reference::plainly_sorted(expected))
        << n << " lines";
    ASSERT_EQ(sorted_by_name(lines), fileops::reference::plainly_sorted(lines)) << n << " lines";
  }
}

struct Item {
  std::uint64_t head;
  std::uint32_t id;
};

// Heads of the kinds that take the radix sort down each of its ways: parts
// that share their top bytes, parts that differ only in them, parts of one
// value; every size about the parts left to std::sort.
struct HeadKind {
  const char* what;
  std::function<std::uint64_t(std::mt19937_64&)> head;
};

std::vector<HeadKind> head_kinds() {
  const std::uint64_t shared = 0x0123456789abcdefULL;
  return {
      {"all equal", [&](std::mt19937_64&) { return shared; }},
      {"two values", [&](std::mt19937_64& r) { return r() % 2 ? shared : shared + 1; }},
      {"random", [](std::mt19937_64& r) { return r(); }},
      {"only the low byte differs",
       [&](std::mt19937_64& r) { return (shared & ~0xffULL) | r() % 256; }},
      {"only the top byte differs",
       [&](std::mt19937_64& r) { return (shared & ~(0xffULL << 56)) | (r() % 256) << 56; }},
      {"one middle byte of few values",
       [&](std::mt19937_64& r) { return shared ^ (r() % 5) << 24; }},
      {"few values, each many times",
       [](std::mt19937_64& r) {
         const std::uint64_t v = r() % 300;
         return (v * 0x9e3779b97f4a7c15ULL) >> (v % 3 * 8);
       }},
  };
}

// The same items, each once, whatever their order.
bool same_items(std::vector<Item> a, std::vector<Item> b) {
  auto by_head_then_id = [](const Item& x, const Item& y) {
    return x.head != y.head ? x.head < y.head : x.id < y.id;
  };
  std::sort(a.begin(), a.end(), by_head_then_id);
  std::sort(b.begin(), b.end(), by_head_then_id);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Item& x, const Item& y) { return x.head == y.head && x.id == y.id; });
}

// Eight bytes from every offset of texts of every size up to twenty, high
// bytes and NUL bytes among them, against a byte-by-byte reading.
TEST(HeadSort, HeadOfEveryOffsetOfEverySize) {
  std::mt19937 rng(9);
  for (std::size_t size = 0; size <= 20; ++size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>("A\x80\0\xffz"[rng() % 5]);
    for (std::size_t offset = 0; offset <= size + 2; ++offset) {
      std::uint64_t expected = 0;
      for (std::size_t i = 0; i < 8; ++i) {
        const unsigned char byte =
            offset + i < size ? static_cast<unsigned char>(text[offset + i]) : 0;
        expected = expected << 8 | byte;
      }
      ASSERT_EQ(head_of(text, offset), expected) << "size " << size << ", offset " << offset;
    }
  }
}

TEST(HeadSort, SortsByHeadAndKeepsEveryItemOnEveryKindOfHeads) {
  std::mt19937_64 rng(56);
  for (const auto& kind : head_kinds()) {
    for (std::size_t n : {0, 1, 2, 64, 65, 1000, 100000}) {
      std::vector<Item> items(n);
      for (std::size_t i = 0; i < n; ++i)
        items[i] = {kind.head(rng), static_cast<std::uint32_t>(i)};
      std::vector<Item> sorted = items;
      sort_by_head(sorted.data(), sorted.data() + sorted.size());
      auto by_head_then_id = [](const Item& a, const Item& b) {
        return a.head != b.head ? a.head < b.head : a.id < b.id;
      };
      ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                                 [](const Item& a, const Item& b) { return a.head < b.head; }))
          << kind.what << ", " << n << " items";
      // The same items, each once.
      std::sort(items.begin(), items.end(), by_head_then_id);
      std::sort(sorted.begin(), sorted.end(), by_head_then_id);
      for (std::size_t i = 0; i < n; ++i)
        ASSERT_TRUE(items[i].head == sorted[i].head && items[i].id == sorted[i].id)
            << kind.what << ", " << n << " items, at " << i;
    }
  }
}

// Sorted in parts: the items sorted by head, every part handed over once, and
// no head in two parts.
TEST(HeadSort, InPartsEveryPartOnceAndNoHeadInTwo) {
  std::mt19937_64 rng(57);
  for (const auto& kind : head_kinds()) {
    for (std::size_t n : {0, 1, 2, 65, 5000, 40000}) {
      std::vector<Item> items(n);
      for (std::size_t i = 0; i < n; ++i)
        items[i] = {kind.head(rng), static_cast<std::uint32_t>(i)};
      std::vector<Item> sorted = items;
      std::vector<std::pair<std::size_t, std::size_t>> parts;
      Item* base = sorted.data();
      sort_by_head_in_parts(base, base + n, [&](Item* first, Item* last) {
        ASSERT_TRUE(std::is_sorted(first, last, [](const Item& a, const Item& b) {
          return a.head < b.head;
        })) << "a part is sorted when it is handed over";
        parts.emplace_back(first - base, last - base);
      });
      const std::string what = std::string(kind.what) + ", " + std::to_string(n) + " items";
      ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) {
        return a.head < b.head;
      })) << what;
      ASSERT_TRUE(same_items(items, sorted)) << what;
      std::size_t at = 0;
      for (const auto& [first, last] : parts) {
        ASSERT_EQ(first, at) << what;
        ASSERT_TRUE(last > first || n == 0) << what;
        if (first > 0) {
          ASSERT_NE(sorted[first - 1].head, sorted[first].head) << what;
        }
        at = last;
      }
      ASSERT_EQ(at, n) << what;
    }
  }
}

TEST(MergeRules, TheCleaningPhases) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> traps;
    std::string list_file;
    std::vector<std::string> result;
  } cases[] = {
      {"a new name stays without description",
       {"NEW.ZIP", "OLD.ZIP Old"},
       {},
       "FILES.BBS",
       {"NEW.ZIP", "OLD.ZIP Old"}},
      {"a described name goes", {"FOO.ZIP", "FOO.ZIP A game"}, {}, "FILES.BBS", {"FOO.ZIP A game"}},
      {"an entry in small letters describes its name",
       {"FOO.ZIP", "foo.zip a game"},
       {},
       "FILES.BBS",
       {"foo.zip a game"}},
      {"A.BAT does not describe A.B",
       {"A.B", "A.BAT batch"},
       {},
       "FILES.BBS",
       {"A.B", "A.BAT batch"}},
      {"of two bare names of one file the earlier goes",
       {"x.zip", "X.ZIP", "Y.ZIP y"},
       {},
       "FILES.BBS",
       {"X.ZIP", "Y.ZIP y"}},
      {"a name alone with a TAB is no name alone",
       {"A.ZIP\t", "A.ZIP\tthe zip"},
       {},
       "FILES.BBS",
       {"A.ZIP\tthe zip"}},
      {"identical continuation lines: the earlier goes",
       {"X.ZIP x", " same", "Y.ZIP y", " same", "Z.ZIP z"},
       {},
       "FILES.BBS",
       {"X.ZIP x", "Y.ZIP y", " same", "Z.ZIP z"}},
      {"identical comment lines both stay",
       {"--- c", "A.ZIP", "--- c"},
       {},
       "FILES.BBS",
       {"--- c", "A.ZIP", "--- c"}},
      {"empty lines anywhere, space-led at the end",
       {"A.ZIP a", "", "B.ZIP b", " more", "", " tail"},
       {},
       "FILES.BBS",
       {"A.ZIP a", "B.ZIP b"}},
      {"a name that is only the start of another entry's name stays",
       {"README.", "README.TXT text"},
       {},
       "FILES.BBS",
       {"README.", "README.TXT text"}},
      {"a name without extension, with and without its dot",
       {"README.", "README text"},
       {},
       "FILES.BBS",
       {"README text"}},
      {"the list file, the listing and own files",
       {"FILES.BBS", "QORMGRTM.TMP", "QORMGR.DAT", "QORMGRSU.EXE", ".qormgr.ini", "K.ZIP"},
       {},
       "FILES.BBS",
       {"K.ZIP"}},
      {"trap lines in use",
       {"DESCRIPT.ION", "FILES.BAK", "*** NOT USED ***x", "K.ZIP"},
       {"DESCRIPT", "FILES.BAK"},
       "FILES.BBS",
       {"*** NOT USED ***x", "K.ZIP"}},
      {"an empty trap line and list file name remove nothing",
       {"A.ZIP", "B.ZIP"},
       {"", ""},
       "",
       {"A.ZIP", "B.ZIP"}},
  };
  for (const auto& c : cases) {
    Lines lines(c.lines.begin(), c.lines.end());
    clean(lines, traps_of(c.traps), c.list_file, tags_of({"---"}));
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.result) << c.what;
  }
}

TEST(MergeRules, SortingByName) {
  Lines lines = {"README.TXT text", "FOOBAR.ZIP b", "README. first", "FOO.ZIP a", "A.B", "AB"};
  sort_by_name(lines);
  EXPECT_EQ(lines,
            (Lines{"A.B", "AB", "FOO.ZIP a", "FOOBAR.ZIP b", "README. first", "README.TXT text"}));
  EXPECT_EQ(name_key("FOO.ZIP game"), "FOO.ZIP");
  EXPECT_EQ(name_key("NODOT"), "NOD");
  EXPECT_EQ(name_key("AB"), "AB");
  EXPECT_EQ(name_key("X.Y"), "X.Y");
}

TEST(MergeRules, CommentLinesInUse) {
  descriptions::TagList tags = tags_of({"---"});
  EXPECT_TRUE(holds_comment_line({"A.ZIP", "--- x"}, tags, false));
  EXPECT_FALSE(holds_comment_line({"A.ZIP", "*** NOT USED *** x"}, tags, false));
  EXPECT_TRUE(holds_comment_line({"A.ZIP", "*** NOT USED *** x"}, tags, true));
  EXPECT_FALSE(holds_comment_line({"--"}, tags, false));
}

}  // namespace
}  // namespace fileops

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/merge_blocks.h"

#include <gtest/gtest.h>

#include <random>

#include "fileops/literal_rules.h"
#include "fileops/merge_operation.h"

namespace fileops {
namespace {

// A tag list has ten slots. Slots that are not given get the marker for an unused one, and texts
// beyond the tenth are dropped.
descriptions::TagList tags_of(std::vector<std::string> slots) {
  descriptions::TagList t;
  for (std::size_t i = 0; i < 10; ++i)
    t.slots[i] = i < slots.size() ? slots[i] : "*** NOT USED ***";
  return t;
}

config::TrapLines traps_of(const std::vector<std::string>& lines) {
  config::TrapLines t;
  for (std::size_t i = 0; i < 10; ++i) t[i] = i < lines.size() ? lines[i] : "*** NOT USED ***";
  return t;
}

// A directory merge's cleaning and sort on blocks, as the merge runs them on
// the names and the file's lines.
std::vector<std::string> merged(const std::vector<std::string>& names,
                                const std::vector<std::string>& file, char placement,
                                const std::vector<std::string>& traps,
                                const descriptions::TagList& tags) {
  // The lines are views into the strings of `names` and `file`, which therefore have to outlive
  // the store. `lines` is a reference, so it shows the list as the cleaning leaves it.
  descriptions::LineStore store;
  Lines& lines = store.lines;
  // Placement 'E' puts the names after the file's lines; the others put them first, 'A' included,
  // whose sort follows further down.
  if (placement == 'E') lines.insert(lines.end(), file.begin(), file.end());
  lines.insert(lines.end(), names.begin(), names.end());
  if (placement != 'E') lines.insert(lines.end(), file.begin(), file.end());
  const descriptions::EntryRule rule = fileops::reference::rule_of(names, tags);
  const char* leading = nullptr;
  // Only the first line that is not empty decides. If it continues an entry there is no entry
  // above it, so the file opens with a leading block, which is marked by the address of its text.
  for (const std::string& l : file)
    if (!l.empty()) {
      if (fileops::reference::continues(l, rule)) leading = l.data();
      break;
    }
  std::vector<std::string_view> listed_lines;
  // Listed names are recognised by address, not by text: a file line "A.ZIP" may equal a listed
  // "A.ZIP", yet the rules treat the two differently when one of them has to go.
  for (std::string_view line : lines)
    for (const std::string& n : names)
      if (line.data() == n.data()) listed_lines.push_back(line);
  const ListedNames listed(listed_lines);
  std::vector<std::uint32_t> block_starts;
  // The cleaning reports whether the leading block still stands first, and where the remaining
  // blocks start. Both are needed by the sort, which must keep that block on top.
  const bool leading_first = clean_blocks(store, leading, traps_of(traps), "FILES.BBS", tags, rule,
                                          &listed, &block_starts);
  // A single comment line anywhere keeps the list unsorted, even with placement 'A'.
  if (placement == 'A' && !holds_comment_line(lines, tags, false)) {
    // The blocks the cleaning found are those the sort would find again.
    Lines found_again = lines;
    sort_blocks_by_name(found_again, leading_first, rule);
    // The copy lets the sort find the blocks itself, while this call uses the starts from the
    // cleaning. Different results would mean that the cleaning handed over wrong starts.
    sort_blocks_by_name(lines, leading_first, rule, &block_starts);
    EXPECT_EQ(lines, found_again);
  }
  return {lines.begin(), lines.end()};
}

// Lines of descriptions files with many continuation lines: identical ones,
// ones that begin others, ones led by a TAB, empty lines between.
std::string random_file_line(std::mt19937& rng) {
  // The pool is small and full of texts that begin others, such as "A.ZIP", "A.ZIP a" and
  // "A.ZIPPED", so that duplicates and prefixes meet often even in a list of a dozen lines.
  static const std::vector<std::string> pieces = {
      "A.ZIP", "A.ZIP a", "A.ZIPPED", "B.ZIP b", "B.ZIP", "--- c", " Shareware", " Share", " ",
      "\tTAB", "\tTAB x", "", "README.", "README.TXT", "C.ZIP c", " more", " more x", "FILES.BAK",
      " FILES.BAK", std::string("A\0", 2), "a.zip", "a.zip small", "README", "b.zip\tb",
      "\"a.zip\" quoted",
      // loose lines, and entries in column two
      "(c) 1994 Star", "|Version 2", "+more", "VGA, Sound.", "=====", "...and more",
      "README the readme", "D the d", " D.ZIP two", "  a.zip two", " README"};
  return pieces[rng() % pieces.size()];
}

TEST(MergeBlocks, EqualTheBlockRulesPutPassByPassOnRandomLists) {
  // The seed is fixed, so a failing round comes back the same on the next run.
  std::mt19937 rng(20261225);
  const descriptions::TagList tag_sets[] = {tags_of({"---"}), tags_of({}), tags_of({" ", "A"})};
  // Several names differ only in case or in a closing dot, to try the comparison by DOS name as
  // well as by text.
  const std::vector<std::string> name_pool = {"A.ZIP", "B.ZIP",  "C.ZIP",    "README.", "D.ZIP",
                                              "a.zip", "README", "A.ZIPPED", "D."};
  for (int round = 0; round < 6000; ++round) {
    std::vector<std::string> names, file;
    // Counting down draws the length once, from 0 to 3. Counting up against rng() % 4 would draw a
    // new limit at each step.
    for (std::size_t i = rng() % 4; i > 0; --i)
      names.push_back(name_pool[rng() % name_pool.size()]);
    for (std::size_t i = rng() % 12; i > 0; --i) file.push_back(random_file_line(rng));
    // The placement changes with each round and the tag set after every three, so nine rounds go
    // through all nine pairs. Round 4, for example, takes 'A' with the second tag set.
    const char placement = " AE"[round % 3];
    const descriptions::TagList& tags = tag_sets[(round / 3) % 3];
    const std::vector<std::string> traps = {"FILES.BAK", " FILES"};
    const std::vector<std::string> expected =
        literal::merged_blocks(names, file, placement, traps, tags, true);
    ASSERT_EQ(merged(names, file, placement, traps, tags), expected)
        << "round " << round << ", names " << testing::PrintToString(names) << ", file "
        << testing::PrintToString(file) << ", placement '" << placement << "'";
    // The plainly put rules are held against the pass by pass ones here, which entitles the test
    // on big lists to use them alone.
    ASSERT_EQ(literal::merged_blocks(names, file, placement, traps, tags, false), expected)
        << "round " << round;
  }
}

// Lists as big as real areas, which the cleaning shares among the cores in
// stretches of whole blocks: blocks joined into the store (its lines lie
// apart), a leading block among the lines after the names, identical blocks
// and names alone in every stretch, against the rules put plainly.
TEST(MergeBlocks, BigListsEqualThePlainlyPutBlockRules) {
  std::mt19937 rng(1024);
  const descriptions::TagList tags = tags_of({"---"});
  std::vector<std::string> names;
  // 2000 draws from 1500 possible names repeat at least 500 times, so names alone of the same file
  // are spread through the list.
  for (int i = 0; i < 2000; ++i) names.push_back("N" + std::to_string(rng() % 1500) + ".ZIP");
  std::vector<std::string> file = {"(c) a header of the file", " and its second line"};
  while (file.size() < 200000) file.push_back(random_file_line(rng));
  for (char placement : {'A', ' '}) {
    // The last argument chooses the plain rules: the pass by pass form starts again after each
    // removal, which would take far too long on 200000 lines.
    const std::vector<std::string> expected =
        literal::merged_blocks(names, file, placement, {"FILES.BAK"}, tags, false);
    ASSERT_EQ(merged(names, file, placement, {"FILES.BAK"}, tags), expected)
        << "placement '" << placement << "'";
  }
}

TEST(MergeBlocks, NoContinuationLineIsLostUnlessItsBlockGoesWhole) {
  std::mt19937 rng(7);
  const descriptions::TagList tags = tags_of({"---"});
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> file;
    for (std::size_t i = 1 + rng() % 30; i > 0; --i) file.push_back(random_file_line(rng));
    // With no names and no traps, blocks can go only as duplicates or by the file rules
    // themselves, and the sort may move them only whole.
    const std::vector<std::string> after = merged({}, file, 'A', {}, tags);
    const descriptions::EntryRule rule = fileops::reference::rule_of({}, tags);
    for (const fileops::reference::Block& b : fileops::reference::blocks_of_file(file, rule)) {
      // The block's lines must be found next to each other and in order; finding them one by one
      // would miss a block that was torn apart.
      bool kept = std::search(after.begin(), after.end(), b.begin(), b.end()) != after.end();
      // A block also counts as gone when its first line is nowhere in the result, or is one that
      // the merge never lists.
      bool gone = std::find(after.begin(), after.end(), b[0]) == after.end() ||
                  fileops::reference::unlisted(b[0], {});
      // A block whose first line stays somewhere may still have gone as a
      // copy: then an identical or longer block stands in its place.
      if (!kept && !gone) {
        const std::string text = fileops::reference::joined(b);
        bool covered = false;
        for (const fileops::reference::Block& other :
             fileops::reference::blocks_of_file(after, rule))
          covered =
              covered || fileops::reference::begins_with(fileops::reference::joined(other), text);
        EXPECT_TRUE(covered) << "round " << round << ": scattered " << text;
      }
    }
  }
}

TEST(MergeBlocks, AListWithoutContinuationLinesGivesWhatTheLineRulesGive) {
  std::mt19937 rng(11);
  const descriptions::TagList tags = tags_of({"---"});
  const descriptions::EntryRule rule = fileops::reference::rule_of({}, tags);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> lines;
    for (std::size_t i = rng() % 14; i > 0; --i) {
      std::string l = random_file_line(rng);
      // Without continuation lines each block is a single line, and the block rules have to give
      // the same as the line rules.
      if (!fileops::reference::continues(l, rule)) lines.push_back(l);
    }
    descriptions::LineStore store;
    store.lines.assign(lines.begin(), lines.end());
    // The copy is taken before the cleaning, which changes the store's lines in place.
    Lines by_lines = store.lines;
    clean_blocks(store, nullptr, traps_of({"FILES.BAK"}), "FILES.BBS", tags, rule);
    Lines& by_blocks = store.lines;
    clean(by_lines, traps_of({"FILES.BAK"}), "FILES.BBS", tags);
    // Comparing before the sort as well tells a difference in the cleaning from one in the
    // sorting.
    ASSERT_EQ(by_blocks, by_lines) << "round " << round;
    sort_blocks_by_name(by_blocks, false, rule);
    sort_by_name(by_lines);
    ASSERT_EQ(by_blocks, by_lines) << "round " << round;
  }
}

TEST(SingleEntryMerge, PlacesTheMovedEntryWithItsLines) {
  const descriptions::TagList tags = tags_of({"---"});
  const struct {
    const char* what;
    char placement;
    // `moved_at` is the index, from 0, where the entry is put in before any sort. In the case
    // sorted by first lines M.ZIP ends at index 2 but `moved_at` is 0, and below a header that
    // stays first it is 1.
    std::vector<std::string> destination, moved, after;
    std::size_t moved_at;
  } cases[] = {
      {"at the end",
       'E',
       {"A.ZIP a", " a2"},
       {"M.ZIP m", " m2"},
       {"A.ZIP a", " a2", "M.ZIP m", " m2"},
       2},
      {"first",
       ' ',
       {"A.ZIP a", " a2"},
       {"M.ZIP m", " m2"},
       {"M.ZIP m", " m2", "A.ZIP a", " a2"},
       0},
      {"below the file's header",
       'B',
       {" header", "A.ZIP a"},
       {"M.ZIP m", " m2"},
       {" header", "M.ZIP m", " m2", "A.ZIP a"},
       1},
      {"sorted by first lines, each block whole",
       'A',
       {"Z.ZIP z", " z2", "B.ZIP b", "\tb2"},
       {"M.ZIP m", " m2"},
       {"B.ZIP b", "\tb2", "M.ZIP m", " m2", "Z.ZIP z", " z2"},
       0},
      {"one line into a plain file: sorted by whole lines",
       'A',
       {"Z.ZIP z", "B.ZIP b"},
       {"M.ZIP m"},
       {"B.ZIP b", "M.ZIP m", "Z.ZIP z"},
       0},
      {"a header of loose lines stays on top",
       'B',
       {"=== Files ===", "(c) 1994 BBS", "A.ZIP a"},
       {"M.ZIP m"},
       {"=== Files ===", "(c) 1994 BBS", "M.ZIP m", "A.ZIP a"},
       2},
      {"sorted: the header stays first, a loose line stays with its entry",
       'A',
       {"=== Files ===", "Z.ZIP z", "(c) 1994 Z Corp", "B.ZIP b"},
       {"M.ZIP m"},
       {"=== Files ===", "B.ZIP b", "M.ZIP m", "Z.ZIP z", "(c) 1994 Z Corp"},
       1},
      {"a comment line keeps it unsorted",
       'A',
       {"--- Games", "Z.ZIP z"},
       {"M.ZIP m", " m2"},
       {"M.ZIP m", " m2", "--- Games", "Z.ZIP z"},
       0},
  };
  for (const auto& c : cases) {
    // The rule is built from the moved file's name, as a merge builds it from its listed names.
    SingleEntryLines placed =
        single_entry_lines(c.destination, c.moved, config::placement_of(c.placement), tags,
                           fileops::reference::rule_of({"M.ZIP"}, tags));
    EXPECT_EQ(placed.lines, c.after) << c.what;
    EXPECT_EQ(placed.moved_at, c.moved_at) << c.what;
  }
}

}  // namespace
}  // namespace fileops

// SPDX-License-Identifier: GPL-3.0-or-later
// Error code 75 (access denied) is not reported: the manager hands over to
// its companion program QORMGRSU.SRC beside the board, if there is one, and
// ends. Wherever the code arises the hand-over is the same, and the file the
// fault hit is left as it was; without the companion the code is reported.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_harness.h"
#include "app/traps.h"
#include "support/screen_rows.h"
#include "support/small_disk.h"

namespace {

using testing_support::changes_between;
using testing_support::ConfigBytes;
using testing_support::contents_of;
using testing_support::crlf;
using testing_support::exists;
using testing_support::Harness;
using testing_support::make_dir;
using testing_support::read_file;
using testing_support::row_showing;
using testing_support::write_file;

// One area "Games", active at start-up, with one line in GAMES\FILES.BBS and
// the all-files list ALLFILES.TXT beside the board's files.
void write_board(Harness& h) {
  ConfigBytes b;
  b.area_order('N').all_files_list("ALLFILES.TXT").board_name("Board").last_active_area(1);
  b.startup_mode(1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  b.write(h.board / "QORMGR.DAT");
  make_dir(h.board / "GAMES");
  write_file(h.board / "GAMES/FILES.BBS", crlf({"OLD.ZIP old"}));
}

struct HandOver {
  std::string where;
  std::string keys;  // the key script
  // Makes the fault on the board `write_board` made.
  std::function<void(Harness&)> arrange;
  // Runs the manager into the fault; returns the exit status.
  std::function<int(Harness&)> act;
  std::string watched = "GAMES";  // the file, or directory of files, that must stay as it was
  bool unprivileged = false;      // runs where permission bits bind
  bool at_once = false;           // a read that could block must not
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif

// What a run came to, in words: its exit status, whether the companion ran,
// a report and the row it stands on, and any change to the watched files.
std::string outcome_of(const HandOver& c, bool with_companion) {
  Harness h(c.keys);
  write_board(h);
  if (with_companion) h.stand_in("QORMGRSU.SRC", "echo companion > marker");
  c.arrange(h);
  const std::string watched = h.board / c.watched;
  auto before = contents_of(watched);
  before.erase("marker");
  ::alarm(10);  // a read that blocks ends the child instead of the test
  const auto start = std::chrono::steady_clock::now();
  const int status = c.act(h);
  const auto took = std::chrono::steady_clock::now() - start;
  ::alarm(0);

  std::string o = "exit " + std::to_string(status);
  if (exists(h.board / "marker"))
    o += read_file(h.board / "marker") == "companion\n" ? ", companion started"
                                                        : ", the marker is not the companion's";
  const screen::Screen& s = h.terminal.last();
  if (const int row = row_showing(s, "Please record ERROR CODE"))
    o += ", row " + std::to_string(row) + ": " + s.row_trimmed(row);
  else if (row_showing(s, "An UNKNOWN ERROR"))
    o += ", a report without its code";
  auto after = contents_of(watched);
  after.erase("marker");
  o += changes_between(before, after);
  // (Under the sanitizers every step is slow: whether a read waited is not
  // told by the time there; the alarm still ends one that blocks.)
  if (kTimed && c.at_once && took >= std::chrono::seconds(1)) o += ", too slow";
  return o;
}

std::vector<HandOver> hand_overs() {
  auto from_start_up = [](Harness& h) { return h.run(); };
  std::vector<HandOver> cases = {
      {"the trap handler itself", "", [](Harness& h) { h.state.ui.trap = session::Trap::General; },
       [](Harness& h) {
         const session::Step next =
             app::traps::handle(h.state, platform::DosError(75, "read-only"));
         return next == session::Step::Quit ? h.state.exit_status : -1;
       },
       "."},
      {"writing back a read-only FILES.BBS", "",
       [](Harness& h) {
         ::chmod((h.board / "GAMES/FILES.BBS").c_str(), 0444);
         h.load_configuration();
         h.state.active_area = 1;
         h.state.lines.append("NEW.ZIP x");
         h.state.lines.modified = true;
         h.state.ui.menu_selection = 3;
       },
       [](Harness& h) { return h.run(session::Step::WriteBack); }},
      {"merging into a files directory without write bits", "4\n",
       [](Harness& h) {
         write_file(h.board / "GAMES/NEW.ZIP", "new");
         ::chmod((h.board / "GAMES").c_str(), 0555);
       },
       from_start_up, "GAMES", true},
      {"writing over a read-only all-files list", "6\n",
       [](Harness& h) {
         write_file(h.board / "ALLFILES.TXT", "old list\r\n");
         ::chmod((h.board / "ALLFILES.TXT").c_str(), 0444);
       },
       from_start_up, "ALLFILES.TXT"},
  };
  for (const auto& kind : testing_support::not_a_file_kinds()) {
    HandOver c{std::string("a ") + kind.what + " in place of FILES.BBS",
               "",
               nullptr,
               from_start_up,
               "GAMES",
               false,
               true};
    c.arrange = [make = kind.make](Harness& h) {
      std::filesystem::remove(h.board / "GAMES/FILES.BBS");
      make(h.board / "GAMES/FILES.BBS");
    };
    cases.push_back(c);
  }
  return cases;
}

TEST(HandOver, Code75StartsTheCompanionProgramWhereverItArises) {
  for (const HandOver& c : hand_overs()) {
    EXPECT_EQ(testing_support::text_from_child([&] { return outcome_of(c, true); }, c.unprivileged),
              "exit 0, companion started")
        << c.where;
  }
}

TEST(HandOver, WithoutTheCompanionProgramCode75IsReported) {
  for (const HandOver& c : hand_overs()) {
    EXPECT_EQ(
        testing_support::text_from_child([&] { return outcome_of(c, false); }, c.unprivileged),
        "exit 75, row 7: Please record ERROR CODE  75  then MODEM or WRITE to Wendlow")
        << c.where;
  }
}

}  // namespace

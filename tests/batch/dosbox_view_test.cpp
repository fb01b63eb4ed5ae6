// SPDX-License-Identifier: GPL-3.0-or-later
// What a DOS program sees of an area after a merge with DOS names: DOSBox's
// own shell, started headless on the area's folder, lists exactly the names
// of the merged FILES.BBS and types a renamed file's bytes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <set>
#include <sstream>
#include <thread>

#include "batch/batch_board.h"

namespace {

using namespace testing_support;

// Merges an area with DOS names and then lets DOSBox judge the result, by comparing its DIR
// listing and typed files with FILES.BBS and the bytes written before. Each test fills AREA, ages
// the files, runs the merge and only then starts DOSBox, which sees the area as drive X: and
// writes its answers to drive Y:, a scratch folder. Two small parsers turn the DIR listing and the
// descriptions file into sets of names that can be compared directly. The run's result counts as
// started only if DOSBox also ended by itself with status 0; otherwise it carries the reason.
struct DosBoxRun {
  bool started = false;
  std::string why_not;
};

// DOSBox with its own configuration in `scratch`, no window and no sound,
// running `commands` in its shell and then leaving.
DosBoxRun run_dosbox(const std::string& scratch, const std::vector<std::string>& commands) {
  write_file(scratch + "/dosbox.conf",
             "[sdl]\nfullscreen=false\noutput=surface\n[mixer]\nnosound=true\n"
             "[speaker]\npcspeaker=false\n[midi]\nmpu401=none\nmididevice=none\n[autoexec]\n");
  std::vector<std::string> args = {"dosbox", "-conf", scratch + "/dosbox.conf"};
  // Each command gets its own -c, and they run in the order given; the exit added after them ends
  // the shell, without which the wait below would run into its limit.
  for (const std::string& c : commands) {
    args.push_back("-c");
    args.push_back(c);
  }
  args.insert(args.end(), {"-c", "exit", "-exit"});
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, so `args` must not change or go away before the
  // spawn. The list has to end with a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // This replaces the whole environment: SDL's dummy drivers need no display or sound card, and
  // HOME in the scratch folder keeps the user's own DOSBox settings out.
  std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                  "HOME=" + scratch, "PATH=/usr/bin:/bin:/usr/games"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = scratch + "/dosbox.log";
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // This must follow the opening of descriptor 1: errors then go to the same log, which is quoted
  // when the run fails.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // With an empty input DOSBox cannot wait for someone at the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // The error number is the return value; errno is not used for it.
  int err = posix_spawnp(&pid, "dosbox", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  const std::string install = "; install the Debian package dosbox (apt-get install dosbox)";
  if (err != 0)
    return {false, std::string("dosbox could not be started: ") + strerror(err) + install};
  int status = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // With WNOHANG, waitpid gives 0 while the child still runs, so the loop looks every 20
  // milliseconds. After 60 seconds the child is killed and waited for once more, so that no zombie
  // stays behind.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return {false, "dosbox did not end within 60 seconds: " + read_file(log)};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // An end by a signal counts as a failure as well, not only a status other than 0.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {false, "dosbox failed" + install + ": " + read_file(log)};
  return {true, ""};
}

// The names of DOSBox's DIR listing: "NAME     EXT        size date time".
std::set<std::string> names_of_dir_listing(const std::string& listing) {
  std::set<std::string> names;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The base fills columns 0 to 7, column 8 is blank and the extension fills 9 to 11. Lines
    // starting with a blank are headings or totals, and those starting with a dot are the folder's
    // own entries.
    if (line.size() < 13 || line[0] == ' ' || line[0] == '.' || line[8] != ' ' ||
        line.find("Directory of") != std::string::npos)
      continue;
    // For a field of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is empty.
    auto trimmed = [](std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
    // "DOOM     ZIP" followed by its size gives "DOOM" and "ZIP", joined as DOOM.ZIP. The dot is
    // added even where the extension is blank.
    names.insert(trimmed(line.substr(0, 8)) + "." + trimmed(line.substr(9, 3)));
  }
  return names;
}

// An entry's name starts in column 1 and ends at the first blank or CR; lines starting with a
// blank are passed over. Being a set, the result holds a name listed twice only once.
std::set<std::string> names_of_descriptions(const std::string& file) {
  std::set<std::string> names;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != ' ') names.insert(line.substr(0, line.find_first_of(" \r")));
  return names;
}

// One alphabetical area, its files in AREA and its descriptions file apart in
// LIST, so that the folder holds only the area's files.
void write_area_apart(const TempDir& board, const std::string& descriptions) {
  ConfigBytes b;
  b.area_order('N').board_name("Board").last_active_area(1).startup_mode(1);
  b.area("AREA\\", "LIST\\", "FILES.BBS", "Area", 'Y', 'A');
  b.write(board / "QORMGR.DAT");
  write_file(board / "QORMGR.TAG", tag_file({"---"}));
  write_file(board / "QORMGR.TRP", "");
  make_dir(board / "LIST");
  write_file(board / "LIST/FILES.BBS", descriptions);
  make_dir(board / "AREA");
}

TEST(DosBoxView, DirOfTheMergedAreaNamesTheFilesOfItsDescriptionsFile) {
  TempDir board(false), scratch(false);
  write_area_apart(board, crlf({"DOOM.ZIP The shooter"}));
  const std::string text = "First line of the notes.\r\nSecond line, \x82t\x82.\r\n";
  // Both Space Quest names shorten to the same eight letters, SPACEQUE, so the merge has to give
  // them different names. DOOM.ZIP is listed already.
  const std::vector<std::string> files = {"Some Game v1.2.tar.gz",
                                          "Space Quest Deluxe.zip",
                                          "space quest remake.zip",
                                          "Read Me First.txt",
                                          "lower.zip",
                                          "notes",
                                          "DOOM.ZIP",
                                          "QUAKE.ZIP"};
  for (const std::string& f : files) write_file(board / ("AREA/" + f), "data of " + f);
  write_file(board / "AREA/Read Me First.txt", text);
  // The times are set after the last write, as writing makes a file new again and the merge would
  // leave it for the next run.
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  const timespec times[2] = {{hour_ago, 0}, {hour_ago, 0}};
  for (const std::string& f : files)
    ASSERT_EQ(::utimensat(AT_FDCWD, (board / ("AREA/" + f)).c_str(), times, 0), 0);

  Ran merged = run_qormgr(board.path(), {"merge", "--dos-names", "Area"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  // The output goes to a folder of its own, since a DIR.TXT written into AREA could show up in the
  // listing being tested.
  make_dir(scratch / "out");
  DosBoxRun dosbox =
      run_dosbox(scratch.path(),
                 {"mount x \"" + (board / "AREA") + "\"", "mount y \"" + (scratch / "out") + "\"",
                  "dir x:\\ > y:\\DIR.TXT", "type x:\\READMEFI.TXT > y:\\TYPE.TXT"});
  ASSERT_TRUE(dosbox.started) << dosbox.why_not;

  const std::set<std::string> listed = names_of_dir_listing(read_file(scratch / "out/DIR.TXT"));
  EXPECT_EQ(listed, names_of_descriptions(read_file(board / "LIST/FILES.BBS")))
      << read_file(scratch / "out/DIR.TXT") << read_file(board / "LIST/FILES.BBS");
  // Two empty sets would be equal too; the count makes sure that every file was listed.
  EXPECT_EQ(listed.size(), files.size());
  EXPECT_EQ(read_file(scratch / "out/TYPE.TXT"), text);
}

// Uploads as they arrive on a Linux board: names apart only in case, DOS
// device names, a Latin-1 name, names of punctuation only, a long name in
// UTF-8. After a merge with DOS names, a DOS program finds each listed name
// as a file (no device), and DIR shows no name the list does not.
TEST(DosBoxView, EveryListedNameOpensAsItsFileInADosProgram) {
  TempDir board(false), scratch(false);
  // With no entries to begin with, each name found later was added by this merge.
  write_area_apart(board, "");
  const std::vector<std::string> files = {"DUP.TXT",
                                          "dup.txt",
                                          "con.zip",
                                          "nul.txt",
                                          "aux.arj",
                                          "prn.txt",
                                          "lpt1.doc",
                                          "com1.zip",
                                          "CLOCK$",
                                          "caf\xe9.zip",
                                          "+.zip",
                                          "!.zip",
                                          "@#$.txt",
                                          "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82.txt",
                                          "Some Game v1.2.zip"};
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  const timespec times[2] = {{hour_ago, 0}, {hour_ago, 0}};
  std::set<std::string> contents;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string path = board / ("AREA/" + files[i]);
    // Each file holds a line no other file has, so the typed lines show which files were really
    // reached.
    contents.insert("file " + std::to_string(i));
    write_file(path, "file " + std::to_string(i) + "\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  Ran merged = run_qormgr(board.path(), {"merge", "--dos-names", "Area"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  const std::set<std::string> names = names_of_descriptions(read_file(board / "LIST/FILES.BBS"));
  // If two files, such as DUP.TXT and dup.txt, had been listed under one name, the set would be
  // smaller than the number of files.
  ASSERT_EQ(names.size(), files.size()) << read_file(board / "LIST/FILES.BBS");
  make_dir(scratch / "out");
  std::string batch;
  // For each name one line notes it in MISS.TXT if it does not exist, and the next appends the
  // file's text to TYPE.TXT.
  for (const std::string& n : names)
    batch += "IF NOT EXIST X:\\" + n + " ECHO " + n + ">>Y:\\MISS.TXT\r\nTYPE X:\\" + n +
             ">>Y:\\TYPE.TXT\r\n";
  write_file(scratch / "out/CHECK.BAT", batch);
  DosBoxRun dosbox = run_dosbox(scratch.path(), {"mount x \"" + (board / "AREA") + "\"",
                                                 "mount y \"" + (scratch / "out") + "\"",
                                                 "dir x:\\ > y:\\DIR.TXT", "call y:\\CHECK.BAT"});
  ASSERT_TRUE(dosbox.started) << dosbox.why_not;
  // DOSBox's shell opens a redirection before it weighs the IF: the file of
  // the names not found is there, and must hold none.
  const std::string missing =
      exists(scratch / "out/MISS.TXT") ? read_file(scratch / "out/MISS.TXT") : "";
  EXPECT_EQ(missing.find_first_not_of("\r\n "), std::string::npos) << missing;
  std::set<std::string> typed;
  std::istringstream in(read_file(scratch / "out/TYPE.TXT"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) typed.insert(line);
  }
  // This finds what the existence test may not: a name that opens a device or another file's
  // contents leaves its own line out.
  EXPECT_EQ(typed, contents);
  EXPECT_EQ(names_of_dir_listing(read_file(scratch / "out/DIR.TXT")), names)
      << read_file(scratch / "out/DIR.TXT");
}

}  // namespace

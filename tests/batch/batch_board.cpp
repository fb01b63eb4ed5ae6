// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_board.h"

#include "support/built_programs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/program.h"

namespace testing_support {

// Builds boards on disk for the batch tests and runs the built qormgr on them as a child process.
// write_batch_board turns area specs into directories, data files and the QORMGR.* files, and
// four_areas supplies a set of specs that tests can adjust first. run_qormgr waits for its child
// and returns the exit status with both outputs. start_qormgr returns the pid at once, so reaping
// that child is left to the caller. snapshot reads a directory tree into a map, so that boards can
// be compared before and after a run.
void write_batch_board(const std::string& dir, const std::vector<AreaSpec>& areas) {
  ConfigBytes b;
  b.area_order('N').all_files_list("ALLFILES.TXT").board_name("Night Owl BBS").sysop_name("Jo");
  b.last_active_area(1).startup_mode(1);
  for (const AreaSpec& a : areas) {
    make_dir(dir + "/" + a.dir);
    for (const std::string& f : a.files) write_file(dir + "/" + a.dir + "/" + f, "data of " + f);
    const std::string list = a.list_dir.empty() ? a.dir : a.list_dir;
    // An area with a list directory of its own gets no FILES.BBS here, and its descriptions go
    // unused.
    if (a.list_dir.empty()) write_file(dir + "/" + a.dir + "/FILES.BBS", crlf(a.descriptions));
    b.area(a.dir + "\\", list + "\\", "FILES.BBS", a.name, a.all_files, a.placement);
  }
  b.write(dir + "/QORMGR.DAT");
  write_file(dir + "/QORMGR.TAG", tag_file({"---", "=="}));
  write_file(dir + "/QORMGR.TRP", crlf({"FILES.BAK"}));
}

std::vector<AreaSpec> four_areas() {
  return {
      {"GAMES",
       "Games",
       'A',
       {"DOOM.ZIP", "ARCADE.ZIP", "CHESS.ARJ"},
       {"--- Games ---", "DOOM.ZIP The shooter", "ZORK.ZIP gone from disk"}},
      {"UTILS",
       "Utilities",
       'E',
       {"PKZIP.EXE", "LIST.COM", "FILES.BAK"},
       {"LIST.COM Viewer", " more about it"}},
      {"TEXTS", "Texts", 'B', {"FAQ.TXT", "NEW.TXT"}, {"FAQ.TXT Questions"}},
      {"MISC", "Misc", ' ', {"B.ZIP", "A.ZIP"}, {"B.ZIP b", "", "Z.ZIP z"}},
  };
}

pid_t start_qormgr(const std::string& dir, const std::vector<std::string>& args,
                   const std::string& tmpdir, const std::string& comspec, int out_fd, int err_fd) {
  std::string program = platform::own_directory() + "/../bin/qormgr";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0), ::dup2(out_fd >= 0 ? out_fd : null, 1);
    ::dup2(err_fd >= 0 ? err_fd : null, 2);
    if (!tmpdir.empty()) ::setenv("TMPDIR", tmpdir.c_str(), 1);
    if (comspec.empty())
      ::unsetenv("COMSPEC");
    else
      ::setenv("COMSPEC", comspec.c_str(), 1);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    // execv takes pointers to writable characters, hence the copies. The vector is complete before
    // any pointer is taken, because growing it could move the strings.
    std::vector<std::string> copies(args);
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

Ran run_qormgr(const std::string& dir, const std::vector<std::string>& args) {
  std::string program = built_program("qormgr");
  TempDir outputs(false);
  std::string out = outputs / "out", err = outputs / "err";
  pid_t pid = ::fork();
  if (pid == 0) {
    // Files rather than pipes take the output: the parent can wait first and read afterwards, and
    // a long output can't block the child on a full pipe.
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = ::open("/dev/null", O_RDONLY);
    ::dup2(o, 1), ::dup2(e, 2), ::dup2(in, 0);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Ran r;
  // A child ended by a signal gives -1, which no exit status equals; 126 means that chdir failed
  // and 127 that execv did.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    // Relative names let boards in different temporary directories compare equal.
    std::string rel = std::filesystem::relative(e.path(), dir).string();
    if (e.is_directory())
      files[rel + "/"] = "";
    else
      files[rel] = read_file(e.path().string());
  }
  return files;
}

}  // namespace testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/interactive_shell.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/ascii.h"
#include "platform/program.h"

namespace platform {

namespace {

// The words that end the shell besides its own "exit": every other spelling
// of EXIT in upper and lower case.
std::vector<std::string> exit_spellings();

namespace fs = std::filesystem;

// Decides how the shell is given a start-up file: Bash by an option, Zsh and ReadsEnv by an
// environment variable, Other not at all.
enum class ShellKind { Bash, Zsh, ReadsEnv, Other };

// Goes by the last part of the path alone, less one leading dash: /bin/rbash and -bash both give
// Bash, fish gives Other.
ShellKind kind_of(const std::string& shell) {
  std::string name = fs::path(shell).filename().string();
  if (!name.empty() && name.front() == '-') name.erase(0, 1);
  if (name == "bash" || name == "rbash") return ShellKind::Bash;
  if (name == "zsh") return ShellKind::Zsh;
  for (const char* posix : {"sh", "dash", "ash", "ksh", "ksh93", "mksh", "lksh", "pdksh", "posh"})
    if (name == posix) return ShellKind::ReadsEnv;
  return ShellKind::Other;
}

// Copies the value, so that it outlives a later setenv of the same name; a variable set to nothing
// gives an empty string, not nullopt.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// A shell word in single quotes.
std::string shell_word(const std::string& text) {
  std::string out = "'";
  // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and opens
  // them again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string exit_definitions() {
  std::string out;
  for (const std::string& word : exit_spellings()) out += word + "() { exit \"$@\"; }\n";
  return out;
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A directory only the sysop can read, removed with everything in it at the end.
class PrivateDirectory {
 public:
  PrivateDirectory() {
    std::string base = environment("TMPDIR").value_or("/tmp");
    // value_or covers only an unset TMPDIR; one that is set but empty gets here.
    if (base.empty()) base = "/tmp";
    std::string pattern = base + "/qormgr-shell.XXXXXX";
    // mkdtemp fills in the X's in place and makes the directory with mode 0700. When it fails
    // path_ stays empty, which made() and the destructor go by.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateDirectory() {
    // With an error_code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;
  bool made() const { return !path_.empty(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Sets an environment variable for the child and puts the old value back.
class ChildEnvironment {
 public:
  void set(const char* name, const std::string& value) {
    // Must come before the setenv, which overwrites the value. Only the pointer to the name is
    // kept, so the name has to outlive this object, as a literal does.
    saved_.push_back({name, environment(name)});
    ::setenv(name, value.c_str(), 1);
  }
  ~ChildEnvironment() {
    // Newest first, so that a name set twice ends with the value it had at the start.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first, it->second->c_str(), 1);
      else
        ::unsetenv(it->first);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

std::vector<std::string> exit_spellings() {
  std::vector<std::string> words;
  const std::string lower = "exit";
  // Each bit of mask raises one letter: 5 has bits 0 and 2 and gives ExIt. 0 is left out, as a
  // function named exit would call itself.
  for (unsigned mask = 1; mask < 16; ++mask) {
    std::string word = lower;
    for (unsigned i = 0; i < 4; ++i)
      if (mask & (1u << i)) word[i] = upper_ascii(word[i]);
    words.push_back(word);
  }
  return words;
}

}  // namespace

int run_interactive_shell() {
  std::string shell = environment("SHELL").value_or("");
  if (shell.empty()) shell = "/bin/sh";
  ShellKind kind = kind_of(shell);
  // Lives until the function returns, so the start-up files are there as long as the shell runs.
  PrivateDirectory dir;
  if (kind == ShellKind::Other || !dir.made()) return run_inheriting_terminal({shell, "-i"});

  ChildEnvironment child;
  std::vector<std::string> argv{shell};
  switch (kind) {
    case ShellKind::Bash: {
      fs::path rc = dir.path() / "bashrc";
      // --rcfile takes the place of ~/.bashrc, so that is read from here, before the definitions,
      // which then win over its own.
      write_file(rc, "[ -f ~/.bashrc ] && . ~/.bashrc\n" + exit_definitions());
      argv.insert(argv.end(), {"--rcfile", rc.string(), "-i"});
      break;
    }
    case ShellKind::Zsh: {
      // zsh reads its start-up files from $ZDOTDIR: ours read the sysop's.
      std::optional<std::string> own = environment("ZDOTDIR");
      // Done in .zshrc, not in .zshenv: zsh still needs ZDOTDIR after .zshenv to find our .zshrc.
      // It comes first there, so that the sysop's .zshrc sees the old value.
      std::string restore = own ? "ZDOTDIR=" + shell_word(*own) + "\n" : "unset ZDOTDIR\n";
      std::string own_dir = own ? shell_word(*own) : "\"$HOME\"";
      write_file(dir.path() / ".zshenv",
                 "[ -f " + own_dir + "/.zshenv ] && . " + own_dir + "/.zshenv\n");
      write_file(dir.path() / ".zshrc", restore + "[ -f " + own_dir + "/.zshrc ] && . " + own_dir +
                                            "/.zshrc\n" + exit_definitions());
      child.set("ZDOTDIR", dir.path().string());
      argv.push_back("-i");
      break;
    }
    case ShellKind::ReadsEnv: {
      std::string text;
      if (auto own = environment("ENV"); own && !own->empty())
        text = "[ -f " + shell_word(*own) + " ] && . " + shell_word(*own) + "\n";
      fs::path env = dir.path() / "env.sh";
      write_file(env, text + exit_definitions());
      child.set("ENV", env.string());
      argv.push_back("-i");
      break;
    }
    // Already returned above.
    case ShellKind::Other:
      break;
  }
  return run_inheriting_terminal(argv);
}

}  // namespace platform

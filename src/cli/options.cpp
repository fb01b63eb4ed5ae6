// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <getopt.h>

#include <cstdio>

#include "version.h"

namespace cli {

namespace {

// Turns a program's leading options into a request, flags and operands, and prints the answer to a
// request. read_options feeds the words to getopt_long; when one is refused, option_refusal words
// the error from optopt and the same option table. answer then picks the text, the stream and the
// exit status. The scan runs on getopt's global variables, so two scans must not overlap.
constexpr int kFirstExtra = 256;

}  // namespace

// For example, --help=x leaves 'h' in optopt and gives "option '--help' takes no value", -x gives
// "invalid option -- 'x'", and --foo=1 leaves 0 and gives "unrecognized option '--foo'".
std::string option_refusal(const std::string& word, int refused, const std::vector<option>& known) {
  for (const option& o : known)
    if (o.name && refused != 0 && o.val == refused)
      return "option '--" + std::string(o.name) + "' " +
             (o.has_arg == required_argument ? "needs a value" : "takes no value");
  if (refused != 0) return std::string("invalid option -- '") + static_cast<char>(refused) + "'";
  return "unrecognized option '" + word.substr(0, word.find('=')) + "'";
}

std::vector<std::string> arguments(int argc, char** argv) {
  // An argc of 0 gives an empty range instead of one that starts past its end.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

Options read_options(const std::vector<std::string>& args,
                     const std::vector<std::string>& extra_flags) {
  std::vector<std::string> words = {"program"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, so words must not grow or change from here on.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::vector<option> known = {{"help", no_argument, nullptr, 'h'},
                               {"version", no_argument, nullptr, 'V'}};
  // Values from 256 up lie above every character code, so an extra flag cannot be taken for a
  // short option, and c - kFirstExtra gives back its index.
  for (std::size_t i = 0; i < extra_flags.size(); ++i)
    known.push_back(
        {extra_flags[i].c_str(), no_argument, nullptr, kFirstExtra + static_cast<int>(i)});
  known.push_back({nullptr, 0, nullptr, 0});

  Options result;
  // getopt keeps its place in globals: 0 starts a fresh scan, and "+" stops it
  // at the first operand instead of hunting for options among later words.
  optind = 0;
  opterr = 0;
  int argc = static_cast<int>(words.size());
  for (;;) {
    int c = getopt_long(argc, argv.data(), "+hV", known.data(), nullptr);
    if (c == -1) break;
    if (c == 'h' || c == 'V') {
      // As in coreutils, the first of them answers, whatever follows it.
      result.request = c == 'h' ? Request::Help : Request::Version;
      return result;
    } else if (c >= kFirstExtra) {
      result.flags.insert(extra_flags[static_cast<std::size_t>(c - kFirstExtra)]);
    } else {
      result.request = Request::UsageError;
      result.error = option_refusal(words[static_cast<std::size_t>(optind - 1)], optopt, known);
      return result;
    }
  }
  // The "+" scan leaves the words in their order, so optind counts in words as in argv; a "--"
  // that ended the options is already behind it.
  result.operands.assign(words.begin() + optind, words.end());
  return result;
}

std::string version_text(std::string_view program) {
  return std::string(program) + " (QOR File Area Manager) " + std::string(qor::kVersion) + "\n";
}

std::string usage_error_text(std::string_view program, std::string_view error) {
  std::string p(program);
  return p + ": " + std::string(error) + "\nTry '" + p + " --help' for more information.\n";
}

int answer(std::string_view program, Request request, std::string_view error,
           std::string_view help) {
  switch (request) {
    case Request::Help:
      std::fwrite(help.data(), 1, help.size(), stdout);
      // Output is buffered, so a failed write may show only at the flush; it then gives status 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case Request::Version: {
      std::string text = version_text(program);
      std::fwrite(text.data(), 1, text.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    case Request::UsageError:
    case Request::Run:
      break;
  }
  std::string text = usage_error_text(program, error);
  std::fwrite(text.data(), 1, text.size(), stderr);
  return 2;
}

}  // namespace cli

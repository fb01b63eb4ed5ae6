// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/terminfo_package.h"

#include <algorithm>
#include <array>

namespace screen {

namespace {

// Terminal types of emulators in common use whose entries come with
// ncurses-term rather than ncurses-base, in byte order.
constexpr std::array<std::string_view, 49> kNcursesTerm = {
    "Apple_Terminal",  "Eterm-256color", "aixterm",      "alacritty",      "ansi.sys",
    "dtterm",          "eterm-color",    "gnome",        "gnome-256color", "iTerm2.app",
    "iterm",           "jfbterm",        "kitty",        "konsole",        "konsole-256color",
    "kterm",           "linux-16color",  "mintty",       "mlterm",         "mrxvt",
    "ms-terminal",     "nsterm",         "putty",        "putty-256color", "rxvt-256color",
    "rxvt-88color",    "screen-16color", "screen.gnome", "screen.konsole", "screen.linux",
    "screen.putty",    "screen.rxvt",    "st",           "st-256color",    "stterm",
    "stterm-256color", "teraterm",       "terminator",   "terminology",    "tmux-direct",
    "vt320",           "vt420",          "vte",          "vte-256color",   "xfce",
    "xterm-16color",   "xterm-88color",  "xterm-direct", "xterm-new",
};

}  // namespace

// The binary search relies on kNcursesTerm being in byte order: capitals come before small
// letters, and "screen-16color" before "screen.gnome" because '-' sorts below '.'. A name put in
// the wrong place can be missed, or hide others. The array's stated size must grow with the list,
// since a size too large leaves empty names at the end and breaks the order. Matching is exact,
// including case.
std::string_view terminfo_package(std::string_view term) {
  return std::binary_search(kNcursesTerm.begin(), kNcursesTerm.end(), term) ? "ncurses-term" : "";
}

}  // namespace screen

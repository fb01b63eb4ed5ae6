// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// curses.h for the ncurses terminal's own files. curses.h declares a global
// `struct screen`, which would clash with our namespace.

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#define screen curses_screen_struct
#include <curses.h>
#undef screen

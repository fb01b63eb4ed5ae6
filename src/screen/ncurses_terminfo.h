// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// term.h for the ncurses terminal, with the same guard against its global
// `struct screen`. Include it last: it names every terminal capability as a
// macro.

#include "screen/ncurses_curses.h"

#define screen curses_screen_struct
#include <term.h>
#undef screen

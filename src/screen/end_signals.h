// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signals that end the program, handled without work inside the handlers.
//
// Hang-up, terminate and interrupt only note themselves and wake whoever
// waits for a key; the key-reading loop then ends the program in order.
// Fatal signals (a crash, quit) put the terminal back with bytes and modes
// prepared beforehand, then end the program as they would have.

#include <string>

#include <termios.h>

namespace screen {

// Installs the handlers; safe to call more than once.
void catch_end_signals();

// The first ending signal caught so far, 0 when none.
int end_signal();
// Readable as soon as an ending signal has been caught (for poll).
int end_wake_fd();
// Notes an end as an ending signal would (for a keyboard that has gone away).
void request_end(int signal);

// What a fatal signal writes to the terminal and the modes it sets before the
// program ends; arm while the screen is drawn, disarm while it is not.
void arm_fatal_restore(const std::string& bytes, const termios& modes);
void disarm_fatal_restore();

}  // namespace screen

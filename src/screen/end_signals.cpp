// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace screen {

namespace {

// Ending signals leave their number in a flag, the first one winning, and put a byte into a pipe,
// so that a poll on end_wake_fd() wakes and end_signal() then tells why. Fatal signals instead
// replay the terminal bytes and modes that arm_fatal_restore() copied beforehand, then are raised
// again under their default action.
volatile std::sig_atomic_t g_end_signal = 0;
int g_wake[2] = {-1, -1};

// Filled before g_restore_armed is set, read only by the fatal handler.
char g_restore_bytes[512];
std::size_t g_restore_length = 0;
termios g_restore_modes;
volatile std::sig_atomic_t g_restore_armed = 0;

void on_end_signal(int sig) {
  int saved = errno;
  if (g_end_signal == 0) g_end_signal = sig;
  // The pipe is non-blocking: when it is full this write fails rather than hanging the handler,
  // and the bytes already in it keep the read end readable.
  if (g_wake[1] >= 0) (void)!::write(g_wake[1], "x", 1);
  errno = saved;
}

void on_fatal_signal(int sig) {
  if (g_restore_armed) {
    // Cleared before the restore begins, so another fatal signal arriving during it skips straight
    // to the default action.
    g_restore_armed = 0;
    (void)!::write(STDOUT_FILENO, g_restore_bytes, g_restore_length);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_restore_modes);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void set_handler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
}

}  // namespace

void catch_end_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) set_handler(sig, on_end_signal);
  for (int sig : {SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
    set_handler(sig, on_fatal_signal);
}

int end_signal() {
  return g_end_signal;
}

int end_wake_fd() {
  return g_wake[0];
}

void request_end(int signal) {
  on_end_signal(signal);
}

void arm_fatal_restore(const std::string& bytes, const termios& modes) {
  g_restore_armed = 0;
  g_restore_length = std::min(bytes.size(), sizeof g_restore_bytes);
  std::memcpy(g_restore_bytes, bytes.data(), g_restore_length);
  g_restore_modes = modes;
  g_restore_armed = 1;
}

void disarm_fatal_restore() {
  g_restore_armed = 0;
}

}  // namespace screen

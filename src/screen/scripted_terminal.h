// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A terminal for tests: keys come from a script, and the screen is captured
// every time a reply prompt starts waiting.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "screen/terminal.h"

namespace screen {

// Thrown when a prompt waits for a key after the script has run out.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script has run out") {}
};

class ScriptedTerminal : public Terminal {
 public:
  // The script is typed text in which "\n" is Enter and {F1} {F2} {F3}
  // {ESC} {BS} {LEFT} stand for those keys; at {HUP} the terminal hangs up
  // (read_key() throws EndRequest for SIGHUP).
  explicit ScriptedTerminal(std::string_view script = {}, bool colours = true);

  void add(std::string_view script);
  void add_key(Key key) { keys_.push_back({key, 0}); }
  // Called at every prompt with the screen and the prompt's number (from 0),
  // for tests that change the world while the manager waits.
  void on_prompt(std::function<void(const Screen&, std::size_t)> hook) { hook_ = std::move(hook); }

  bool has_colours() const override { return colours_; }
  void show(const Screen& s, bool) override { last_ = s, shown_.push_back(s); }
  void at_prompt(const Screen& s, bool) override;
  Key read_key() override;
  void suspend(const Screen& s) override { last_ = s, handed_ = s, ++suspensions_; }
  void hand_over() override { ++hand_overs_; }
  void resume() override {}
  void close(const Screen& s, bool keep_screen) override {
    last_ = s, closed_ = true, kept_ = keep_screen;
  }

  // The screen at every prompt, in order, and the last screen shown.
  const std::vector<Screen>& prompts() const { return prompts_; }
  const Screen& last() const { return last_; }
  // Every screen shown while no reply was awaited (steps that take a while).
  const std::vector<Screen>& shown() const { return shown_; }
  bool keys_left() const { return !keys_.empty(); }
  int suspensions() const { return suspensions_; }
  // The screen as it was when the terminal was last handed to a child.
  const Screen& handed_screen() const { return handed_; }
  int hand_overs() const { return hand_overs_; }
  bool closed() const { return closed_; }
  bool kept_screen() const { return kept_; }

 private:
  struct Scripted {
    Key key;
    int end_signal;  // not 0: the program is asked to end here
  };
  std::deque<Scripted> keys_;
  std::function<void(const Screen&, std::size_t)> hook_;
  std::vector<Screen> prompts_;
  std::vector<Screen> shown_;
  Screen last_;
  Screen handed_;
  bool colours_;
  int suspensions_ = 0;
  int hand_overs_ = 0;
  bool closed_ = false;
  bool kept_ = false;
};

}  // namespace screen

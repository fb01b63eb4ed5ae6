// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/scripted_terminal.h"

#include <csignal>

namespace screen {

// Turns a script into a queue of keys and hang-ups, which read_key hands out one per call, and
// keeps a copy of the screen at each prompt. Scripts can be added later and are queued behind what
// is left.
ScriptedTerminal::ScriptedTerminal(std::string_view script, bool colours) : colours_(colours) {
  add(script);
}

void ScriptedTerminal::add(std::string_view script) {
  static const struct {
    std::string_view name;
    KeyKind kind;
  } kNamed[] = {{"{F1}", KeyKind::F1},        {"{F2}", KeyKind::F2},
                {"{F3}", KeyKind::F3},        {"{ESC}", KeyKind::Escape},
                {"{BS}", KeyKind::Backspace}, {"{LEFT}", KeyKind::Left}};
  constexpr std::string_view kHangUp = "{HUP}";
  while (!script.empty()) {
    if (script.substr(0, kHangUp.size()) == kHangUp) {
      keys_.push_back({Key{}, SIGHUP});
      script.remove_prefix(kHangUp.size());
      continue;
    }
    bool named = false;
    for (const auto& k : kNamed) {
      if (script.substr(0, k.name.size()) == k.name) {
        add_key(Key{k.kind, 0});
        script.remove_prefix(k.name.size());
        named = true;
        break;
      }
    }
    if (named) continue;
    // An unknown name such as {F4} is no error: its four characters are queued as typed text.
    char c = script.front();
    script.remove_prefix(1);
    if (c == '\n')
      add_key(Key{KeyKind::Enter, 0});
    else
      add_key(Key{KeyKind::Character, static_cast<std::uint8_t>(c)});
  }
}

void ScriptedTerminal::at_prompt(const Screen& s, bool) {
  last_ = s;
  prompts_.push_back(s);
  // The screen is already stored here, so the size less one numbers this prompt from 0.
  if (hook_) hook_(s, prompts_.size() - 1);
}

Key ScriptedTerminal::read_key() {
  if (keys_.empty()) throw ScriptExhausted();
  Scripted next = keys_.front();
  // Removed before the throw, so a read after a caught EndRequest goes on with the next entry.
  keys_.pop_front();
  if (next.end_signal != 0) throw EndRequest{next.end_signal};
  return next.key;
}

}  // namespace screen

// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/slot_screens.h"

#include "config/trap_lines.h"
#include "screen/reply.h"
#include "setup/field_screen.h"

namespace setup {

namespace {

// Shows and edits ten text slots, with optional whole-number settings listed below them, and
// serves both the tags and the trap lines. A SlotScreen describes one such screen and holds
// pointers into s.data, so an accepted change takes effect in the session at once and s.changed is
// set. edit_slots repeats the cycle of drawing, reading a number and changing that item until F1
// is pressed. Writing to the disk is left to the menu's save.
constexpr int kTextColumn = 8;
constexpr int kNumberColumn = 36;

struct NumberSetting {
  const char* label;
  int* value;
  int highest;
};

struct SlotScreen {
  std::string_view title;
  std::string_view what;  // "tag", "trap line"
  std::size_t max_length;
  std::array<std::string, 10>* slots;
  std::vector<NumberSetting> numbers;
  // Trap lines are compared by character code, and names arrive in capitals:
  // one in small letters catches no file name, which the sysop is told.
  bool warn_small_letters = false;
};

std::string shown_slot(const std::string& text) {
  // An empty slot looks the same as one holding the marker, and save_setup also writes it that
  // way.
  if (text.empty()) return std::string(config::kNotUsed);
  // A single space would be invisible on the screen, so it is shown by name.
  if (text == " ") return "SPACEBAR";
  // The text starts at column 8, which leaves 80 - 8 = 72 characters of the row. The cut affects
  // the display and not the stored text.
  return text.substr(0, 80 - kTextColumn);
}

void draw(Session& s, const SlotScreen& screen) {
  screen::Console& con = s.con;
  con.screen_reset();
  setup_title(con, screen.title);
  int n = 0;
  for (const std::string& text : *screen.slots) {
    ++n;
    con.text_colour();
    // One-digit numbers start a column further right, so the last digits line up with those of 10
    // and above.
    con.tab(n < 10 ? 4 : 3);
    con.print(std::to_string(n));
    con.tab(kTextColumn);
    con.emphasis_colour();
    con.print_line(shown_slot(text));
  }
  for (const NumberSetting& number : screen.numbers) {
    // The count runs on from the slots: after ten slots the number settings are 11 and 12.
    ++n;
    con.text_colour();
    con.tab(3);
    con.print(std::to_string(n));
    con.tab(kTextColumn);
    con.print(number.label);
    con.tab(kNumberColumn);
    con.emphasis_colour();
    con.print_line(std::to_string(*number.value));
  }
  con.text_colour();
  con.line_end();
  con.print_line("A " + std::string(screen.what) +
                 " is kept as typed, spaces included; F2 marks it NOT USED.");
  con.highlight_colour();
  con.print("Enter the number of a setting to change, or F1 to RETURN..... ");
}

void change_slot(Session& s, const SlotScreen& screen, std::string& slot) {
  screen::Console& con = s.con;
  con.line_end();
  con.highlight_colour();
  con.print("New " + std::string(screen.what) + " (ENTER keeps it)..... ");
  con.emphasis_colour();
  screen::KeyKind ended_by = screen::KeyKind::Enter;
  std::string typed = con.read_typed(&ended_by);
  con.text_colour();
  // F2 is looked at before the text, so anything typed ahead of it is dropped.
  if (ended_by == screen::KeyKind::F2) {
    slot = std::string(config::kNotUsed);
    s.changed = true;
    return;
  }
  // Ending the input with a key other than ENTER or F2, or typing nothing, leaves the slot as it
  // was.
  if (ended_by != screen::KeyKind::Enter || typed.empty()) return;
  if (typed.size() > screen.max_length) {
    show_message(con, "A " + std::string(screen.what) + " can hold at most " +
                          std::to_string(screen.max_length) + " characters.");
    return;
  }
  // The warning about small letters comes after the line is stored, because it informs the sysop
  // and does not refuse the text.
  slot = typed;
  s.changed = true;
  if (screen.warn_small_letters &&
      typed.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
    show_message(con,
                 "This trap line holds small letters. It is compared character by character, "
                 "and file names arrive in capitals, so it catches no file name: only lines "
                 "that begin with exactly these characters. It is kept as typed.");
}

void change_number(Session& s, const NumberSetting& number) {
  screen::Console& con = s.con;
  con.line_end();
  std::string value;
  if (!ask_new_value(con, value)) return;
  // The tests before std::stoi protect it: it throws on empty text and on numbers too large for an
  // int. With a highest value of 99, "007" is accepted as 7, "100" is too high, and "0100" is
  // refused for its length.
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
      value.size() > 3 || std::stoi(value) > number.highest) {
    show_message(con, std::string(number.label) + " is a whole number from 0 to " +
                          std::to_string(number.highest) + ".");
    return;
  }
  *number.value = std::stoi(value);
  s.changed = true;
}

void edit_slots(Session& s, const SlotScreen& screen) {
  for (;;) {
    draw(s, screen);
    std::string reply = s.con.read_field();
    if (reply == screen::kF1Text) return;
    long long n = screen::whole_number_reply(reply);
    long long slots = static_cast<long long>(screen.slots->size());
    // Replies count from 1 and run through both lists. With ten slots, 3 changes slots[2] and 12
    // changes numbers[12 - 10 - 1], the second number. Other replies change nothing and the screen
    // is drawn again.
    if (n >= 1 && n <= slots)
      change_slot(s, screen, (*screen.slots)[static_cast<std::size_t>(n - 1)]);
    else if (n > slots && n <= slots + static_cast<long long>(screen.numbers.size()))
      change_number(s, screen.numbers[static_cast<std::size_t>(n - slots - 1)]);
  }
}

}  // namespace

void edit_tags(Session& s) {
  edit_slots(s, {"COMMENT-LINE TAGS",
                 "tag",
                 60,
                 &s.data.tags,
                 {{"Spaces after a tag", &s.data.tag_spacing, 99},
                  {"Spaces after a typed name", &s.data.name_padding, 99}}});
}

void edit_traps(Session& s) {
  edit_slots(s, {"TRAP LINES FOR THE MERGE", "trap line", 70, &s.data.traps, {}, true});
}

}  // namespace setup

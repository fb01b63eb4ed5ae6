// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/field_screen.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "config/area_list.h"
#include "config/configuration.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "screen/reply.h"

namespace setup {

namespace {

// Runs a settings screen as a loop: edit_fields draws everything afresh, reads one reply, acts on
// it and draws again, until F1 or the key of an extra choice ends it. The record's fields are
// numbered from 1 and the board settings go on from there, so draw and edit_fields must count them
// in the same order. Accepted values go straight into the caller's record or into s.data.board and
// set s.changed; saving them is left to the caller's side. Messages and help texts share the word
// wrapping found here.
constexpr int kLabelColumn = 8;
constexpr int kValueColumn = 36;
// A character in column 80 moves the cursor on at once, and the end of the
// line would then leave an empty row: wrapped lines stop at column 79.
constexpr std::size_t kLineWidth = 79;

// Takes off spaces only, no tabs. Text of nothing but spaces returns early, because substr would
// throw on a start of npos. In "  A B " the first letter is at 2 and the last at 4, which gives
// the three characters "A B".
std::string trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Reads the colours from the record it is given at each drawing, so a colour just stored there
// shows in the sample the next time round. The text colour is set again after each name to keep
// the gaps out of the sample.
void draw_colour_sample(screen::Console& con, const platform::Record& working) {
  int background = config::integer_at(working, config::dat::kBackgroundColour);
  con.tab(kLabelColumn);
  con.print("Sample:  ");
  struct Sample {
    const config::DatField& colour;
    const char* name;
  };
  const Sample samples[] = {{config::dat::kTextColour, "Text"},
                            {config::dat::kHighlightColour, "Highlight"},
                            {config::dat::kEmphasisColour, "Emphasis"}};
  for (const Sample& sample : samples) {
    con.set_colours(config::integer_at(working, sample.colour), background);
    con.print(sample.name);
    con.text_colour();
    con.print("   ");
  }
  con.line_end();
}

// Gives callers an empty list when the screen has no board settings, so that they can loop and
// count without a null test. The list is static because a reference to it is returned.
const std::vector<BoardField>& board_fields(const FieldScreen& screen) {
  static const std::vector<BoardField> none;
  return screen.board_fields ? *screen.board_fields : none;
}

void draw(Session& s, const platform::Record& record, const FieldScreen& screen) {
  screen::Console& con = s.con;
  con.screen_reset();
  setup_title(con, screen.title);
  int n = 0;
  // The field's number and label, on a line of its own.
  auto numbered = [&](const char* label) {
    ++n;
    con.text_colour();
    // Numbers line up on their last digit: 9 stands in column 4, 10 in columns 3 and 4.
    con.tab(n < 10 ? 4 : 3);
    con.print(std::to_string(n));
    con.tab(kLabelColumn);
    con.print(label);
  };
  for (const Field& f : *screen.fields) {
    numbered(f.label);
    con.tab(kValueColumn);
    std::string value = shown_value(record, f);
    if (value.empty() && f.when_empty) {
      con.print_line(f.when_empty);
    } else {
      con.emphasis_colour();
      con.print_line(value);
    }
  }
  for (const BoardField& f : board_fields(screen)) {
    numbered(f.label);
    // A long label pushes its value to the right, with two spaces between them. A label of 42
    // characters puts the value in column 8 + 42 + 2 = 52; one of 24 would give 34, so the usual
    // column 36 holds.
    con.tab(std::max(kValueColumn, kLabelColumn + static_cast<int>(std::strlen(f.label)) + 2));
    con.emphasis_colour();
    con.print_line(shown_board_value(s.data.board, f));
  }
  con.text_colour();
  for (const ExtraChoice& e : screen.extras) {
    con.tab(4);
    con.print(std::string(1, e.key));
    con.tab(kLabelColumn);
    con.print_line(e.text);
  }
  if (screen.colour_sample) {
    con.line_end();
    draw_colour_sample(con, s.data.record(config::DatRecord::WorkingSettings));
  }
  con.line_end();
  con.highlight_colour();
  con.print("Enter the number of a setting to change, or F1 to RETURN..... ");
}

// Host path of a directory field's value, with the base path in front where
// the manager puts it there.
std::string host_directory(const Session& s, const Field& field, const std::string& value) {
  // The base path stands on its own; other directories may depend on it and get it put in front
  // first.
  if (field.kind == FieldKind::BasePath) return platform::resolve(value);
  return platform::resolve(config::full_path(value, base_path(s.data)));
}

// Called after the value has been stored: a drive that cannot be reached, a "no" or a failed
// creation leaves the setting as it is and only the directory missing.
void offer_to_create(Session& s, const Field& field, const std::string& value) {
  if (value.empty()) return;
  screen::Console& con = s.con;
  std::string host;
  try {
    host = host_directory(s, field, value);
  } catch (const platform::UnmappedDrive& e) {
    // On a screen of its own, so that the setting's screen does not scroll
    // its banner away on a terminal of 24 rows.
    const std::string letter(1, e.letter());
    con.screen_reset();
    show_message(con, "The drive " + letter + ": of " + value +
                          " has no folder on this machine: add " + letter +
                          "=/the/folder/of/drive/" + letter + " to QORMGR_DRIVES.");
    return;
  } catch (const platform::DosError& e) {
    con.screen_reset();
    show_message(con, "The drive of " + value + " cannot be reached: " + e.detail() + ".");
    return;
  }
  struct stat sb;
  // stat follows symbolic links, so a link to a directory counts as one.
  if (::stat(host.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode)) return;
  con.text_colour();
  con.print_line("The directory " + value + " does not exist.");
  con.highlight_colour();
  con.print("Create it now (Y or N)?..... ");
  if (!screen::starts_with_yes(con.read_field())) return;
  std::error_code error;
  // Creates missing parent directories as well. With the error argument a failure is reported
  // below instead of being thrown through the screen loop.
  std::filesystem::create_directories(host, error);
  if (error) show_message(con, "The directory could not be created: " + error.message() + ".");
}

void edit_board_field(Session& s, const BoardField& field) {
  screen::Console& con = s.con;
  con.line_end();
  con.text_colour();
  con.print_line(std::string(field.label) + ": " + field.help + ".");
  std::string value;
  if (!ask_new_value(con, value)) return;
  if (auto refusal = store_board_value(s.data.board, field, value)) {
    show_message(con, *refusal);
    return;
  }
  // Set for every accepted value, even one equal to the old.
  s.changed = true;
}

}  // namespace

void setup_title(screen::Console& con, std::string_view title) {
  std::string framed = "*****   " + std::string(title) + "   *****";
  con.highlight_colour();
  // The frame adds 16 characters, and columns count from 1: "Games" makes 21, so it starts at (80
  // - 21) / 2 + 1 = 30. The subtraction is unsigned, so a title may have at most 64 characters.
  con.tab(static_cast<int>((80 - framed.size()) / 2) + 1);
  con.print_line(framed);
  con.line_end();
  con.text_colour();
}

bool ask_new_value(screen::Console& con, std::string& value) {
  con.highlight_colour();
  con.print("New value (ENTER keeps it, a space alone clears it)..... ");
  con.emphasis_colour();
  screen::KeyKind ended_by = screen::KeyKind::Enter;
  std::string typed = con.read_typed(&ended_by);
  con.text_colour();
  // Tests the reply before trimming, which is what tells ENTER alone (keep) from a single space
  // (clear). Any other ending key drops what was typed, and value stays untouched.
  if (ended_by != screen::KeyKind::Enter || typed.empty()) return false;
  value = trimmed(typed);
  return true;
}

// Cuts one line off the front per round while the rest is too long. With a width of 7, "one two
// three" gives "one two" and "three". The width must be at least 1, or a word without spaces would
// never get shorter.
std::vector<std::string> wrapped_lines(std::string_view text, std::size_t width) {
  constexpr auto npos = std::string_view::npos;
  std::vector<std::string> lines;
  while (text.size() > width) {
    // The search begins at index width, one past the last character that fits, so that a word
    // ending exactly at the edge stays on its line.
    std::size_t cut = text.rfind(' ', width);
    std::size_t end = cut == npos ? npos : text.find_last_not_of(' ', cut);
    if (end == npos) {
      end = cut = width;  // no space to break at: the word is cut where the line ends
    } else {
      end += 1;
    }
    lines.emplace_back(text.substr(0, end));
    std::size_t next = text.find_first_not_of(' ', cut);
    text = next == npos ? std::string_view() : text.substr(next);
  }
  // Empty text still gives one empty line, but spaces left over after the last break add none.
  if (!text.empty() || lines.empty()) lines.emplace_back(text);
  return lines;
}

void print_wrapped(screen::Console& con, std::string_view text) {
  for (const std::string& line : wrapped_lines(text, kLineWidth)) con.print_line(line);
}

void show_message(screen::Console& con, std::string_view message) {
  con.emphasis_colour();
  print_wrapped(con, message);
  con.text_colour();
  con.continue_prompt();
}

char edit_fields(Session& s, platform::Record& record, const FieldScreen& screen) {
  screen::Console& con = s.con;
  const std::vector<Field>& fields = *screen.fields;
  for (;;) {
    draw(s, record, screen);
    std::string reply = con.read_field();
    if (reply == screen::kF1Text) return 0;
    if (reply.size() == 1) {
      // The reply is put in capitals and the choice's key is not, so a letter in extras must be a
      // capital. These keys are tried before the numbers, so a digit used as a key would hide the
      // field of that number.
      char key = platform::upper_ascii(reply[0]);
      for (const ExtraChoice& e : screen.extras)
        if (e.key == key) return key;
    }
    long long n = screen::whole_number_reply(reply);
    const long long record_fields = static_cast<long long>(fields.size());
    // With 12 fields in the record and 4 board settings, 13 picks the first board setting (index
    // 0) and 16 the last (index 3).
    if (n > record_fields &&
        n <= record_fields + static_cast<long long>(board_fields(screen).size())) {
      edit_board_field(s, board_fields(screen)[static_cast<std::size_t>(n - record_fields - 1)]);
      continue;
    }
    if (n < 1 || n > record_fields) continue;
    const Field& field = fields[static_cast<std::size_t>(n - 1)];
    con.line_end();
    con.text_colour();
    print_wrapped(con, std::string(field.label) + ": " + field.help + ".");
    std::string value;
    if (!ask_new_value(con, value)) continue;
    if (auto refusal = store_value(record, field, value)) {
      show_message(con, *refusal);
      continue;
    }
    s.changed = true;
    // Reads the value back from the record instead of using the reply, since storing a directory
    // may change it, for instance by adding the closing "\".
    if (field.kind == FieldKind::Directory || field.kind == FieldKind::BasePath)
      offer_to_create(s, field, shown_value(record, field));
  }
}

}  // namespace setup

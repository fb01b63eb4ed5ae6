// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/console.h"

#include <vector>

#include "platform/text_number.h"
#include "screen/reply.h"
#include "version.h"

namespace screen {

// Draws the pieces the manager's screens share and reads typed replies. The drawing methods change
// only the Screen, in colours taken from the palette; the terminal gets to show it when read_typed
// waits for a key. There each key goes through an EchoedReply, which updates the reply and its
// echo together until a key ends it. The notices are built from these same steps and finish in
// continue_prompt, so they return only after the user has answered.
std::string_view bar_text(Bar bar) {
  switch (bar) {
    case Bar::AddLine:
      return "*****   Press Function Key F1 to EXIT - - Function Key F3 to ADD a LINE   *****";
    case Bar::Exit:
      return "*****   Press Function Key F1 to EXIT   *****";
    case Bar::AcceptOrExit:
      return "*****  Press Function Key F1 to EXIT - Press ENTER to ACCEPT as Displayed  *****";
    case Bar::Accept:
      return "*****  Press ENTER to ACCEPT as Displayed  *****";
    case Bar::MoreAreas:
      return "*****   Press Function Key F1 to EXIT - Press ENTER for more Areas   *****";
  }
  return {};
}

namespace {

struct BarLayout {
  // With 0 the bar starts wherever the cursor stands, so the caller chooses the place.
  int column;  // 0: no positioning
  bool blank_row;
};

BarLayout layout_of(Bar bar) {
  switch (bar) {
    case Bar::AddLine:
      return {0, true};
    case Bar::Exit:
      return {17, true};
    case Bar::AcceptOrExit:
      // This bar is exactly 80 characters long, so it has to start at column 1.
      return {1, false};
    case Bar::Accept:
      return {16, false};
    case Bar::MoreAreas:
      return {2, true};
  }
  return {1, false};
}

// A reply as it is typed, each character echoed at the cursor; an erased
// character's cell is blanked where the screen has scrolled it to.
class EchoedReply {
 public:
  explicit EchoedReply(Screen& screen) : screen_(screen) {}

  const std::string& typed() const { return typed_; }

  // Takes one key; true when the key ends the reply.
  bool take(const Key& key) {
    switch (key.kind) {
      case KeyKind::Character:
        append(std::string_view(reinterpret_cast<const char*>(&key.byte), 1));
        return false;
      case KeyKind::Backspace:
      case KeyKind::Left:
        if (!typed_.empty()) erase_last();
        return false;
      case KeyKind::Escape:
        while (!typed_.empty()) erase_last();
        return false;
      case KeyKind::Enter:
        return true;
      case KeyKind::F1:
        // The marker obeys the length limit: on a full reply nothing is added, yet the key still
        // ends it. Callers that must be sure of the key use `ended_by`.
        append(kF1Text);
        return true;
      case KeyKind::F2:
        append(kF2Text);
        return true;
      case KeyKind::F3:
        append(kF3Text);
        return true;
    }
    return false;
  }

 private:
  struct Echo {
    int row, column;
    long scrolls;
  };

  void append(std::string_view text) {
    for (char c : text) {
      if (typed_.size() >= kMaxReply) break;
      typed_ += c;
      // The cell is noted before put() moves the cursor on. echoes_ and typed_ grow and shrink
      // together, one entry per character, which erase_last() relies on.
      echoes_.push_back({screen_.row(), screen_.column(), screen_.scrolls()});
      // A TAB is typed as it is and takes one blank cell.
      screen_.put(c == '\t' ? std::uint8_t{' '} : static_cast<std::uint8_t>(c));
    }
  }

  void erase_last() {
    Echo e = echoes_.back();
    echoes_.pop_back();
    typed_.pop_back();
    // Each scroll since the echo has moved the cell up one row: typed on row 24 at scroll count 3
    // and erased at count 5, it is now on row 22. A cell that has left the top is taken as row 1.
    long row = e.row - (screen_.scrolls() - e.scrolls);
    if (row < 1) row = 1;
    screen_.locate(static_cast<int>(row), e.column);
    screen_.set_cell(static_cast<int>(row), e.column, Cell{' ', screen_.attribute()});
  }

  Screen& screen_;
  std::string typed_;
  std::vector<Echo> echoes_;
};

}  // namespace

void Console::set_colours(int foreground, int background) {
  // The palette's colour methods all pass through here, so this one test keeps monochrome screens
  // free of colour changes.
  if (palette_.colour_mode) screen_.set_attribute(make_attribute(foreground, background));
}

void Console::banner_colour() {
  if (!palette_.colour_mode) return;
  // First the foreground alone, over whatever background is in force.
  Attribute a = screen_.attribute();
  // The mask keeps the background bits and drops the old foreground: 0x1E becomes 0x1C.
  screen_.set_attribute(static_cast<Attribute>((a & 0x70) | 12));
  if (palette_.background == 12) set_colours(11, palette_.background);
}

std::string Console::read_typed(KeyKind* ended_by) {
  EchoedReply reply(screen_);
  terminal_->at_prompt(screen_, palette_.colour_mode);
  for (;;) {
    const Key key = terminal_->read_key();
    if (reply.take(key)) {
      // Set only once the reply has ended, and the only way to tell F1 from a typed "*" and Enter,
      // as both return the same text.
      if (ended_by) *ended_by = key.kind;
      break;
    }
    terminal_->show(screen_, palette_.colour_mode);
  }
  screen_.line_end();
  return reply.typed();
}

std::string Console::read_field() {
  return field_reply(read_typed());
}

void Console::screen_reset() {
  banner_colour();
  screen_.clear();
  print(qor::kBannerLine);
  line_end();
  text_colour();
}

void Console::plain_screen_reset() {
  screen_.clear();
  print(qor::kBannerLine);
  line_end();
  text_colour();
}

void Console::status_header(std::string_view label, std::string_view name, std::string_view hint) {
  highlight_colour();
  long long length = static_cast<long long>(label.size() + name.size() + hint.size());
  // Centres the three parts as one line: 30 characters start at column 25; 31 give 24.5, which
  // goes to the even 24. From 80 characters up the result falls below 1 and is raised to column 1.
  long long column = platform::whole_number((80.0 - static_cast<double>(length)) / 2.0);
  if (column < 1) column = 1;
  line_end();
  tab(static_cast<int>(column));
  print(label);
  emphasis_colour();
  print(name);
  highlight_colour();
  print(hint);
  line_end();
  line_end();
}

void Console::prompt_bar(Bar bar, BarForm form) {
  // The plain form prints the bar in the colours already in force; both forms leave the text
  // colour set afterwards.
  if (form == BarForm::Standard) highlight_colour();
  BarLayout layout = layout_of(bar);
  if (layout.column > 0) tab(layout.column);
  print(bar_text(bar));
  line_end();
  if (layout.blank_row) line_end();
  text_colour();
}

void Console::continue_prompt() {
  line_end();
  print("Press ENTER to continue..... ");
  // The reply is dropped, so typed text has no effect and F1, F2 or F3 continues just as Enter
  // does.
  read_typed();
}

void Console::notice_screen(std::string_view message) {
  screen_reset();
  print(message);
  line_end();
  continue_prompt();
}

void Console::destination_notice() {
  print_line("The DESTINATION File Area can NOT be the same as the SOURCE File Area.  Please");
  print_line("select a destination File Area.");
  continue_prompt();
}

void Console::file_name_notice() {
  line_end();
  print_line("Filenames MUST include a . between the name and the extension or at the end of");
  print_line("the name when there is no extension.  Please RE-ENTER the filename.");
  continue_prompt();
}

}  // namespace screen

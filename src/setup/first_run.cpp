// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/first_run.h"

#include "screen/reply.h"
#include "setup/field_screen.h"
#include "setup/fields.h"

namespace setup {

namespace {

// Asks for two names in turn and puts each accepted answer straight into the loaded Operator
// record. An answer is stripped of its outer spaces and offered to store_value; a refusal is
// shown, the screen is drawn again and the same question is repeated. The caller must have loaded
// s.data first, since the answers go into it. Nothing reaches the disk here: s.changed just
// records that there is something to save.
struct NameQuestion {
  const Field& field;
  const char* prompt;
};

std::string without_outer_spaces(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  // Text of blanks alone has to stop here, because substr would throw with npos as its start.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void draw_introduction(screen::Console& con) {
  con.screen_reset();
  setup_title(con, "A NEW BOARD");
  con.text_colour();
  print_wrapped(con,
                "There is no configuration in this directory yet. The manager shows the "
                "name of your board and your own name on its main menu: please give them "
                "here. Everything else can stay as it is for now: the standard settings "
                "work, and the menu that follows changes any of them.");
  con.line_end();
}

}  // namespace

void ask_first_names(Session& s) {
  screen::Console& con = s.con;
  const NameQuestion questions[] = {
      {kOperatorFields[0], "The name of your BBS..... "},
      {kOperatorFields[1], "Your name, the sysop's..... "},
  };
  draw_introduction(con);
  for (const NameQuestion& q : questions) {
    for (;;) {
      con.highlight_colour();
      con.print(q.prompt);
      con.emphasis_colour();
      std::string typed = con.read_typed();
      con.text_colour();
      // F1 is compared with the raw answer, before trimming. A name accepted by the question
      // before stays stored.
      if (typed == screen::kF1Text) return;
      std::string name = without_outer_spaces(typed);
      if (name.empty()) break;
      if (auto refusal = store_value(s.data.record(config::DatRecord::Operator), q.field, name)) {
        show_message(con, *refusal);
        draw_introduction(con);
        continue;
      }
      s.changed = true;
      break;
    }
  }
}

}  // namespace setup

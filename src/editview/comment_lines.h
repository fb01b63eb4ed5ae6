#pragma once
// Comment lines: adding one with a chosen tag, editing the tag and text of
// one, and the accept step that a new line (comment or hand entry) ends in.

#include <string>

#include "app/state.h"

namespace editview {

app::Step add_comment_line(app::State& st);
app::Step edit_comment_line(app::State& st);

// Appends a new line as the selected, last line and lets the sysop place it;
// the only line of the list goes straight to the browser's first page.
app::Step accept_new_line(app::State& st, std::string line);

// When the list is full: a notice, and true. Nothing is changed.
bool refuse_when_full(app::State& st);

// The notice of a line cut to 230 characters, as the comment-line screens show it.
void length_notice(app::State& st, const std::string& cut_line);

}  // namespace editview

#pragma once
// The edit/view browser over the line list, for options 2 (delete), 3 (edit)
// and 5 (move), and its jump screen.

#include "app/state.h"

namespace editview {

app::Step browser_first_page(app::State& st);
app::Step browser_current_page(app::State& st);
app::Step jump_screen(app::State& st);

}  // namespace editview

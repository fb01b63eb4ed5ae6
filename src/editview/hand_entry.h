#pragma once
// Hand entry of a new file: a name and a description the sysop types in full.

#include "app/state.h"

namespace editview {

app::Step hand_entry(app::State& st);

}  // namespace editview

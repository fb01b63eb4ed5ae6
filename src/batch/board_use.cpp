#include "batch/board_use.h"

namespace batch {

// Until the board lock exists.
BoardUse::BoardUse(int) : held_(true) {}

}  // namespace batch

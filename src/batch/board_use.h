#pragma once
// A batch run holds the board as a manager does, so that neither writes
// beside the other.

namespace batch {

class BoardUse {
 public:
  // Waits up to wait_seconds for a manager that has the board open.
  explicit BoardUse(int wait_seconds);
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace batch

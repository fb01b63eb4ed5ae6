// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a typed reply: the field rule, the numeric value and the whole
// number must neither crash nor overflow, and keep to their rules.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text_number.h"
#include "screen/reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view typed(reinterpret_cast<const char*>(data), size);
  std::string field = screen::field_reply(typed);
  if (field.size() > typed.size()) std::abort();
  if (field.find(',') != std::string::npos && field.find('"') != std::string::npos) {
    // A quoted field may hold commas, but then holds no quote.
    std::abort();
  }
  double value = platform::numeric_value(typed);
  if (!std::isfinite(value)) std::abort();
  long long whole = platform::whole_number(value);
  if (std::fabs(static_cast<double>(whole) - value) > 0.5 && std::fabs(value) < 9.0e18)
    std::abort();
  if (screen::whole_number_reply(typed) != whole) std::abort();
  if (screen::is_exact_yes(typed) && !screen::starts_with_yes(typed)) std::abort();
  return 0;
}

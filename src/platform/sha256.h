// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SHA-256 of a byte string, for names that must not collide by chance.

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);

}  // namespace platform

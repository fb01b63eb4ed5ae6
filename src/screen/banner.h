// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "version.h"

namespace screen {

namespace banner_detail {

inline constexpr std::string_view kName = "  QOR File Area Manager ";
inline constexpr std::string_view kMotto = "  -  keeps the download areas of your BBS in order";
static_assert(kName.size() + qor::kVersion.size() + kMotto.size() <= 80);

constexpr std::array<char, 80> make_line() {
  std::array<char, 80> line{};
  line.fill(' ');
  std::size_t at = 0;
  for (std::string_view part : {kName, qor::kVersion, kMotto})
    for (char c : part) line[at++] = c;
  return line;
}

inline constexpr std::array<char, 80> kLine = make_line();

}  // namespace banner_detail

// Row 1 of every screen, padded with spaces to 80 characters; the setup program
// stores a copy in the configuration, and the manager refuses a configuration
// whose copy differs (a new minor version sends the sysop through the setup).
inline constexpr std::string_view kBannerLine(banner_detail::kLine.data(),
                                              banner_detail::kLine.size());

}  // namespace screen

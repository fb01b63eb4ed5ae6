#pragma once

#include <string_view>

namespace screen {

// Row 1 of every screen; the setup program stores a copy in the configuration,
// and the manager refuses a configuration whose copy differs.
inline constexpr std::string_view kBannerLine =
    "  QOR File Area Manager 1.0  -  keeps the download areas of your BBS in order   ";
static_assert(kBannerLine.size() == 80);

}  // namespace screen

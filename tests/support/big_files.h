// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of huge board files share: the size of their sparse files,
// and whether the build runs under the address sanitizer, whose shadow
// memory cannot live within the address-space limit those tests set.

#include <cstdint>

namespace testing_support {

inline constexpr std::uintmax_t kHugeFileBytes = std::uintmax_t{6} << 30;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace testing_support

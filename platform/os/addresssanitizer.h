#pragma once
// Whether this build runs under AddressSanitizer, whose allocator takes the place of the C
// library's heap: code that maps its own memory or tunes the heap behaves otherwise there.

namespace os {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace os

#pragma once
// Whether this test program (and the programs built with it) runs under AddressSanitizer, which reserves far
// more address space than a cap on it (ulimit -v) leaves: such builds cannot run capped.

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

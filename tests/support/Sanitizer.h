#pragma once

// Whether this build runs under AddressSanitizer, which reserves terabytes of address space and
// keeps freed memory in quarantine: there the memory limits and peaks of a test mean nothing, so
// such tests check the code and leave the memory to the plain build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool UnderAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool UnderAddressSanitizer = false;
#endif

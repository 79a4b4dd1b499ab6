/*
 * Builds random names between a fixed prefix and suffix, and recognises them by those two ends
 * alone.
 */
#include "files/TemporaryName.h"

#include <random>

namespace kestrum {

namespace {

constexpr std::string_view TemporaryPrefix = ".kestrum-";
constexpr std::string_view TemporarySuffix = ".tmp";

} // namespace

std::string TemporaryName() {
    // Each thread seeds its own generator once, so calls need no lock.
    static thread_local std::mt19937 random{std::random_device{}()};
    constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Both bounds are inclusive: 36 characters give indexes 0 to 35.
    std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
    std::string name(TemporaryPrefix);
    for (int i = 0; i < 8; ++i)
        name += Letters[pick(random)];
    name.append(TemporarySuffix);
    return name;
}

bool IsTemporaryName(std::string_view name) {
    return name.starts_with(TemporaryPrefix) && name.ends_with(TemporarySuffix);
}

} // namespace kestrum

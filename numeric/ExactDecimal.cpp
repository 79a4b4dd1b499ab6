#include "numeric/ExactDecimal.h"

#include "numeric/ExtendedRounding.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace kestrum {

namespace {

// An unsigned integer of any size in 32-bit limbs, least significant first, with no leading
// zero limb.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t n = 0) {
        for (; n != 0; n >>= 32)
            limbs_.push_back(static_cast<std::uint32_t>(n));
    }

    bool IsZero() const { return limbs_.empty(); }

    int BitLength() const {
        if (limbs_.empty())
            return 0;
        return 32 * static_cast<int>(limbs_.size()) - std::countl_zero(limbs_.back());
    }

    // Whether any bit below bit i is set.
    bool AnyBelow(int i) const {
        const auto whole = std::min(static_cast<std::size_t>(std::max(i, 0) / 32), limbs_.size());
        for (std::size_t k = 0; k < whole; ++k)
            if (limbs_[k] != 0)
                return true;
        return i > 0 && whole < limbs_.size() && i % 32 != 0 &&
               (limbs_[whole] & ((std::uint32_t(1) << (i % 32)) - 1)) != 0;
    }

    // Bits from, from + 1, … from + 63 as one word (bits beyond the number are zero), from >= 0.
    std::uint64_t Word(int from) const {
        const auto limb = [this](std::size_t k) -> std::uint64_t {
            return k < limbs_.size() ? limbs_[k] : 0;
        };
        const auto k = static_cast<std::size_t>(from / 32);
        const int shift = from % 32;
        const std::uint64_t low = limb(k) | limb(k + 1) << 32;
        return shift == 0 ? low : low >> shift | limb(k + 2) << (64 - shift);
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend = 0) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            carry += std::uint64_t(limb) * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        Trim();
    }

    void MultiplyByPowerOfFive(int n) {
        constexpr std::uint32_t FiveTo13 = 1'220'703'125;
        for (; n >= 13; n -= 13)
            MultiplyAdd(FiveTo13);
        std::uint32_t rest = 1;
        for (; n > 0; --n)
            rest *= 5;
        MultiplyAdd(rest);
    }

    void ShiftLeft(int bits) {
        if (IsZero() || bits == 0)
            return;
        const int limbShift = bits / 32, bitShift = bits % 32;
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(limbShift), 0);
        if (bitShift != 0) {
            std::uint32_t carry = 0;
            for (std::size_t k = static_cast<std::size_t>(limbShift); k < limbs_.size(); ++k) {
                const std::uint32_t limb = limbs_[k];
                limbs_[k] = limb << bitShift | carry;
                carry = limb >> (32 - bitShift);
            }
            if (carry != 0)
                limbs_.push_back(carry);
        }
    }

    // Shifts right by fewer than 32 bits.
    void ShiftRight(int bits) {
        if (bits == 0)
            return;
        for (std::size_t k = 0; k < limbs_.size(); ++k)
            limbs_[k] =
                limbs_[k] >> bits | (k + 1 < limbs_.size() ? limbs_[k + 1] << (32 - bits) : 0);
        Trim();
    }

    friend int Compare(const BigUnsigned& a, const BigUnsigned& b) {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t k = a.limbs_.size(); k-- > 0;)
            if (a.limbs_[k] != b.limbs_[k])
                return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
        return 0;
    }

    // this / divisor, leaving the remainder in this: long division in base 2^32, each quotient
    // limb estimated from the top limbs and corrected (Knuth's algorithm D).
    BigUnsigned DivideKeepingRemainder(const BigUnsigned& divisor) {
        BigUnsigned quotient;
        if (Compare(*this, divisor) < 0)
            return quotient;
        // Normalised so that the divisor's top limb has its top bit set: the estimates are then
        // at most two too large.
        const int shift = std::countl_zero(divisor.limbs_.back());
        BigUnsigned v = divisor;
        v.ShiftLeft(shift);
        ShiftLeft(shift);
        limbs_.push_back(0);
        const std::size_t n = v.limbs_.size();
        const std::size_t m = limbs_.size() - n;
        quotient.limbs_.assign(m, 0);
        constexpr std::uint64_t base = std::uint64_t(1) << 32;
        const std::uint64_t top = v.limbs_[n - 1];
        const std::uint64_t next = n >= 2 ? v.limbs_[n - 2] : 0;
        std::uint32_t* u = limbs_.data();
        for (std::size_t j = m; j-- > 0;) {
            const std::uint64_t numerator = std::uint64_t(u[j + n]) << 32 | u[j + n - 1];
            std::uint64_t estimate = numerator / top;
            std::uint64_t rest = numerator % top;
            const std::uint64_t below = n >= 2 ? u[j + n - 2] : 0;
            while (estimate >= base || estimate * next > (rest << 32 | below)) {
                --estimate;
                rest += top;
                if (rest >= base)
                    break;
            }
            // u[j .. j+n] -= estimate × v
            std::int64_t borrow = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint64_t product = estimate * v.limbs_[i];
                const std::int64_t t = std::int64_t(u[i + j]) - borrow -
                                       static_cast<std::int64_t>(product & 0xffffffff);
                u[i + j] = static_cast<std::uint32_t>(t);
                borrow = static_cast<std::int64_t>(product >> 32) - (t >> 32);
            }
            const std::int64_t t = std::int64_t(u[j + n]) - borrow;
            u[j + n] = static_cast<std::uint32_t>(t);
            if (t < 0) { // one too many: add the divisor back
                --estimate;
                std::uint64_t carry = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    carry += std::uint64_t(u[i + j]) + v.limbs_[i];
                    u[i + j] = static_cast<std::uint32_t>(carry);
                    carry >>= 32;
                }
                u[j + n] = static_cast<std::uint32_t>(u[j + n] + carry);
            }
            quotient.limbs_[j] = static_cast<std::uint32_t>(estimate);
        }
        Trim();
        ShiftRight(shift);
        quotient.Trim();
        return quotient;
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

constexpr std::uint64_t TenTo17 = 100'000'000'000'000'000;
constexpr std::uint64_t TenTo18 = 1'000'000'000'000'000'000;

// significand × 2^exponent × 10^power rounded to an integer (nearest, ties to even); the caller
// keeps the result below 2^64.
std::uint64_t ScaledAndRounded(std::uint64_t significand, int exponent, int power) {
    BigUnsigned n(significand), d(1);
    if (power >= 0)
        n.MultiplyByPowerOfFive(power);
    else
        d.MultiplyByPowerOfFive(-power);
    const int twos = exponent + power;
    if (twos >= 0)
        n.ShiftLeft(twos);
    else
        d.ShiftLeft(-twos);
    const std::uint64_t q = n.DivideKeepingRemainder(d).Word(0);
    n.ShiftLeft(1); // twice the remainder, against the divisor
    const int half = Compare(n, d);
    return q + (half > 0 || (half == 0 && (q & 1) != 0));
}

} // namespace

LeadingDigits ExactLeadingDigits(std::uint64_t significand, int exponent) {
    // With 2^(b-1) <= v < 2^b, floor(log10 v) is within one of floor((b-1)·log10 2).
    const int b = 64 - std::countl_zero(significand) + exponent;
    int power = 17 - static_cast<int>((static_cast<long long>(b - 1) * 78913) >> 18);
    for (;;) {
        const std::uint64_t scaled = ScaledAndRounded(significand, exponent, power);
        if (scaled < TenTo17)
            ++power;
        else if (scaled >= TenTo18)
            --power;
        else
            return {scaled, 18 - power};
    }
}

std::optional<Extended> ExactDecimalValue(std::string_view digits, int scale) {
    BigUnsigned n;
    for (const char digit : digits)
        n.MultiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
    if (n.IsZero())
        return Extended(0);
    int exponent = scale;
    bool sticky = false;
    if (scale >= 0) {
        n.MultiplyByPowerOfFive(scale);
    } else {
        // n / 5^-scale with at least 66 quotient bits: 64 kept, one to round by, one spare; the
        // remainder only says whether anything is left below them.
        BigUnsigned fives(1);
        fives.MultiplyByPowerOfFive(-scale);
        const int extra = std::max(0, 66 + fives.BitLength() - n.BitLength());
        n.ShiftLeft(extra);
        exponent -= extra;
        BigUnsigned quotient = n.DivideKeepingRemainder(fives);
        sticky = !n.IsZero();
        n = std::move(quotient);
    }
    // Only the top 128 bits can reach the rounding; the rest counts as sticky.
    const int length = n.BitLength();
    const int dropped = std::max(0, length - 128);
    sticky = sticky || n.AnyBelow(dropped);
    const Wide top = MakeWide(n.Word(dropped + 64), n.Word(dropped));
    const ExtendedBits bits = RoundToExtended(false, exponent + dropped, top, sticky);
    if (bits.Special())
        return std::nullopt;
    return Extended::FromBits(bits);
}

} // namespace kestrum

#include "numeric/NumberText.h"

#include "ExtendedValues.h"
#include "numeric/Errors.h"
#include "numeric/Extended.h"

#include <bit>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace kestrum {
namespace {

// Decimal fractions as the extended values nearest to them: one correctly rounded division.
Extended Quotient(std::int64_t n, std::int64_t d) {
    return Extended(n) / Extended(d);
}

struct Formatted {
    const char* name;
    Extended value;
    const char* text;
};

void ExpectTexts(std::initializer_list<Formatted> cases, char mark = '.') {
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, mark), c.text) << c.name;
}

struct Parsed {
    const char* text;
    Extended value;
};

void ExpectValues(std::initializer_list<Parsed> cases, char mark = '.') {
    for (const auto& c : cases)
        EXPECT_TRUE(Same(ParseNumber(c.text, mark), c.value)) << '"' << c.text << '"';
}

void ExpectRejected(std::initializer_list<const char*> texts, char mark = '.') {
    for (const char* text : texts)
        EXPECT_THROW(ParseNumber(text, mark), ConvertError) << '"' << text << '"';
}

TEST(FormatNumber, ResultsAsTheTableShowsThem) {
    ExpectTexts({
        {"mid-span moment", 1280, "1280"},
        {"support moment", 720, "720"},
        {"shear", 2000, "2000"},
        {"negative moment", -720, "-720"},
        {"fraction", 1234567.891, "1234567.891"},
        {"half", 0.5, "0.5"},
    });
}

TEST(FormatNumber, ZeroInfinityAndNaN) {
    ExpectTexts({
        {"zero", 0.0, "0"},
        {"negative zero has no sign", -0.0, "0"},
        {"infinity", ExtendedInfinity, "INF"},
        {"negative infinity", -ExtendedInfinity, "-INF"},
        {"not a number", ExtendedNaN, "NAN"},
    });
}

// The form is chosen by the decimal exponent: plain digits from 0.0001 up to below 1E15.
TEST(FormatNumber, FormChosenByMagnitude) {
    ExpectTexts({
        {"smallest plain fraction", 0.0001, "0.0001"},
        {"plain fraction with zeros", 0.00012345, "0.00012345"},
        {"just below 0.0001", 0.00001, "1E-5"},
        {"negative scientific", -0.00001, "-1E-5"},
        {"scientific with fraction", 0.0000123, "1.23E-5"},
        {"eight nines", 0.000099999999, "9.9999999E-5"},
        {"two-digit exponent", 1.5e-10, "1.5E-10"},
        {"padded with zeros", 1e14, "100000000000000"},
        {"largest plain integer", 999999999999999, "999999999999999"},
        {"sixteen integer digits", 1e15, "1E15"},
        {"three-digit exponent", 1e100, "1E100"},
    });
}

TEST(FormatNumber, RoundingCarries) {
    ExpectTexts({
        {"carry into a 16th integer digit", 999999999999999.9, "1E15"},
        {"scientific, rounded up", 123456789012345678.0, "1.23456789012346E17"},
        {"fraction dropped, rounded up", 123456789012345.67, "123456789012346"},
        {"one third", 1.0 / 3, "0.333333333333333"},
        {"two thirds", 2.0 / 3, "0.666666666666667"},
        {"0.1 + 0.2", 0.1 + 0.2, "0.3"},
        {"carry from scientific into plain", 9.9999999999999995e-5, "0.0001"},
        {"carry into the units", 0.9999999999999999, "1"},
    });
}

// Digits 16 to 18 are "499" followed by more: rounded to 18 digits first they become "500",
// so the 16th digit alone rounds up where the exact value would round down. One case per way
// the leading digits are obtained (integer scaling up, scaling down, and the printed fallback).
TEST(FormatNumber, SixteenthOfEighteenDigitsDecides) {
    ExpectTexts({
        {"fraction", 42443.12790688315, "42443.1279068832"},
        {"large", 1.631423046506935e+29, "1.63142304650694E29"},
        {"tiny", 4.409741482119845e-21, "4.40974148211985E-21"},
        {"huge", 4.362855582511755e+109, "4.36285558251176E109"},
        {"extended, 18 digits end 500", FromBits(0x3fff, 0x800000000000b41c), "1.00000000000001"},
        {"extended, 18 digits end 450", FromBits(0x3fff, 0x800000000000a221), "1"},
    });
}

TEST(FormatNumber, ExtremesOfTheFormats) {
    ExpectTexts({
        {"largest double", FromDoubleBits(0x7fefffffffffffff), "1.79769313486232E308"},
        {"smallest subnormal double", FromDoubleBits(0x0000000000000001), "4.94065645841247E-324"},
        {"smallest normal double", FromDoubleBits(0x0010000000000000), "2.2250738585072E-308"},
        {"largest subnormal double", FromDoubleBits(0x000fffffffffffff), "2.2250738585072E-308"},
        {"longest double text", -1.2345678901234567e-100, "-1.23456789012346E-100"},
        {"largest extended", LargestExtended, "1.18973149535723E4932"},
        {"smallest subnormal extended", SmallestSubnormalExtended, "3.64519953188247E-4951"},
        {"longest extended text", -SmallestNormalExtended, "-3.36210314311209E-4932"},
    });
}

TEST(FormatNumber, CommaMark) {
    ExpectTexts(
        {
            {"half", 0.5, "0,5"},
            {"fraction", 1234567.891, "1234567,891"},
            {"scientific", 1.5e-10, "1,5E-10"},
            {"single-digit scientific", -0.00001, "-1E-5"},
            {"small plain fraction", 0.00012345, "0,00012345"},
        },
        ',');
}

TEST(FormatNumber, DefaultMarkIsReadAtTheCall) {
    const char previous = DecimalMark;
    DecimalMark = ',';
    const std::string text = FormatNumber(0.5);
    const Extended value = ParseNumber("0,25");
    DecimalMark = previous;
    EXPECT_EQ(text, "0,5");
    EXPECT_TRUE(Same(value, 0.25));
}

TEST(ParseNumber, AcceptedForms) {
    ExpectValues({
        {"  12.5  ", 12.5},
        {"+7", 7},
        {"007", 7},
        {".5", 0.5},
        {"5.", 5},
        {".", 0.0},
        {"+.", 0.0},
        {"-.", -0.0},
        {"-0", -0.0},
        {"1e3", 1000},
        {"1E3", 1000},
        {"1E+3", 1000},
        {"1E", 1},
        {"1E+", 1},
        {"1E-", 1},
        {" -1.5E-3 ", -Quotient(15, 10000)},
        // Leading zeros leave the exponent's magnitude below 500, so all its digits are taken.
        {"1E0000000005", 100000},
    });
}

// The value is rounded once, to the extended format, not to a double.
TEST(ParseNumber, ExtendedPrecision) {
    ExpectValues({
        {"0.1", Quotient(1, 10)},
        {"1.79769313486232E308", FromBits(0x43ff, 0x8000000000005204)},
        {"1.18973149535723176502E4932", LargestExtended},
        // 1 + 2^-64 lies halfway between two extended values: a tie rounds to even, and a digit
        // beyond the hundredth still breaks the tie.
        {"1.0000000000000000000542101086242752217003726400434970855712890625", 1},
        {"1.0000000000000000000542101086242752217003726400434970855712890625"
         "0000000000000000000000000000000000000000000000000000000000000001",
         FromBits(0x3fff, 0x8000000000000001)},
    });
}

TEST(ParseNumber, UnderflowGivesSubnormalOrZero) {
    ExpectValues({
        {"3.6451995318824746025E-4951", SmallestSubnormalExtended},
        {"2E-4951", SmallestSubnormalExtended},
        {"1E-4951", 0.0},
        {"-1E-4999", -0.0},
        {"1E-4940", FromBits(0x0000, 27433340514)},
        {"1E-600", FromBits(0x3835, 0xe5a04aa62b553e9a)},
    });
}

TEST(ParseNumber, RejectedTexts) {
    ExpectRejected({
        "",         "   ",   "-",    "+",  "1,5", "1 000", "- 5", "\t5",
        "5\t",      "1.2.3", "1E 5", "E5", "+-5", "INF",   "NAN", "0x10",
        "1E5000",   // a digit is left after the exponent reached 500
        "0E5000",   // the same, with a value that could not overflow
        "1E-5000",  // the same, with a value that would only underflow
        "1E4999",   // beyond the extended range
        "1.2E4932", // just beyond it
    });
}

TEST(ParseNumber, CommaMark) {
    ExpectValues({{"1,5", 1.5}, {",5", 0.5}, {"1E-5", Quotient(1, 100000)}, {"-2,5E2", -250}}, ',');
    ExpectRejected({"1.5", "1,2,3"}, ',');
}

TEST(ParseNumber, ErrorCarriesTheWholeText) {
    for (const char* text : {"", "  12x ", "1,5"}) {
        try {
            ParseNumber(text, '.');
            ADD_FAILURE() << "accepted \"" << text << '"';
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

TEST(ParseNumber, ValuesBeyondTheDoubleRangeFailWhenStored) {
    const Extended largestDouble = ParseNumber(FormatNumber(FromDoubleBits(0x7fefffffffffffff)));
    EXPECT_GT(largestDouble, Extended(std::numeric_limits<double>::max()));
    EXPECT_THROW(StoreDouble(largestDouble), OverflowError);
    EXPECT_THROW(StoreDouble(ParseNumber("1E600")), OverflowError);
    EXPECT_TRUE(Same(StoreDouble(ParseNumber("1E-600")), 0.0));
    EXPECT_TRUE(Same(StoreDouble(ParseNumber("4.94065645841247E-324")), FromDoubleBits(1)));
}

// The conversions raise no error flag of their own (an inexact result, which passes silently, may
// set its flag) and clear none of the caller's.
TEST(NumberText, LeavesTheCallersFloatingPointFlags) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_DIVBYZERO);
    ParseNumber("0.1");
    ParseNumber("1E-4940");
    ParseNumber("1E-600");
    EXPECT_THROW(ParseNumber("1E4999"), ConvertError);
    FormatNumber(0.1);
    FormatNumber(1e-300);
    FormatNumber(SmallestSubnormalExtended);
    const int flags = std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(flags, FE_DIVBYZERO);
}

// A text made with one mark and read with the other.
TEST(NumberText, MarkChangedBetweenFormatAndParse) {
    EXPECT_THROW(ParseNumber(FormatNumber(1.5, '.'), ','), ConvertError);
    EXPECT_THROW(ParseNumber(FormatNumber(1.5, ','), '.'), ConvertError);
    EXPECT_TRUE(Same(ParseNumber(FormatNumber(1e-5, '.'), ','), Quotient(1, 100000)));
    EXPECT_TRUE(Same(ParseNumber(FormatNumber(720, ','), '.'), 720));
}

#ifdef KESTRUM_X87_REFERENCE
// The value correctly rounded to 15 significant digits by the standard library from the x87
// value, read back; none where the program's own rounding (the 16th of the 18 leading digits
// decides) may round the other way, which is where digits 16 to 18 read "500": the literal cases
// above cover those.
std::optional<Extended> CorrectlyRoundedTo15Digits(Extended v) {
    const long double x = ToLongDouble(v);
    char text[48];
    std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 17);
    const int first = std::signbit(x) ? 1 : 0; // d.ddddddddddddddddde+x after any sign
    if (std::string_view(text + first + 16, 3) == "500")
        return std::nullopt;
    const char* end =
        std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 14).ptr;
    long double value = 0;
    std::from_chars(text, end, value);
    return FromLongDouble(value);
}

void ExpectRoundTrip(Extended v, std::size_t longest) {
    for (const char mark : {'.', ','}) {
        const std::string text = FormatNumber(v, mark);
        Extended back = 0;
        EXPECT_NO_THROW(back = ParseNumber(text, mark)) << text;
        if (const std::optional<Extended> expected = CorrectlyRoundedTo15Digits(v)) {
            EXPECT_TRUE(Same(back, *expected)) << BitsText(v) << " gave " << text;
        }
        EXPECT_LE(text.size(), longest) << text;
        EXPECT_EQ(FormatNumber(back, mark), text) << "15 digits are not kept: " << text;
    }
}
#endif

// Format, parse back: the value rounded to 15 digits, over a fixed sample of bit patterns.
TEST(NumberText, RoundTrip) {
#ifndef KESTRUM_X87_REFERENCE
    GTEST_SKIP() << "the reference conversions need the x87 long double";
#else
    for (const std::uint64_t bits :
         {0x0000000000000001ull, 0x000fffffffffffffull, 0x0010000000000000ull,
          0x7fefffffffffffffull, 0x3ff0000000000000ull, 0x3fefffffffffffffull,
          0x4330000000000000ull, 0x43e0000000000000ull, 0xbfb999999999999aull})
        ExpectRoundTrip(FromDoubleBits(bits), 22);

    std::mt19937_64 random(20240517);
    const auto isFinite = [](std::uint64_t bits) { return (bits >> 52 & 0x7ff) != 0x7ff; };
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t bits = random();
        if (isFinite(bits) && (bits << 1) != 0)
            ExpectRoundTrip(FromDoubleBits(bits), 22);
    }
    // Doubles of the size results have.
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t exponent = 1023 - 60 + random() % 230;
        ExpectRoundTrip(FromDoubleBits((random() & 0x800fffffffffffffull) | exponent << 52), 22);
    }
    // Extended values that are not doubles, over the whole extended range, subnormals included.
    for (int i = 0; i < 500; ++i) {
        const auto signAndExponent =
            static_cast<std::uint16_t>(random() % 0x7fff | (random() & 0x8000));
        const std::uint64_t significand = random() | (signAndExponent & 0x7fff ? 1ull << 63 : 1);
        const Extended v = FromBits(signAndExponent,
                                    significand >> (signAndExponent & 0x7fff ? 0 : random() % 64));
        ExpectRoundTrip(v, 23);
    }
#endif
}

TEST(NumberText, IgnoresTheProcessLocale) {
    struct LocaleKept {
        std::string previous = std::setlocale(LC_ALL, nullptr);
        ~LocaleKept() { std::setlocale(LC_ALL, previous.c_str()); }
    } kept;
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    ExpectTexts({{"fraction", 1234567.891, "1234567.891"}, {"scientific", 1.5e-10, "1.5E-10"}});
    ExpectValues({{"12.5", 12.5}, {"-1.5E-3", -Quotient(15, 10000)}});
    ExpectRejected({"1,5"});
}

TEST(FormatInteger, DecimalDigits) {
    for (const auto& [n, text] : std::initializer_list<std::pair<std::int64_t, const char*>>{
             {1, "1"},
             {20, "20"},
             {0, "0"},
             {-5, "-5"},
             {std::numeric_limits<std::int32_t>::max(), "2147483647"},
             {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
             {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
             {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
         }) {
        EXPECT_EQ(FormatInteger(n), text);
        std::string appended = "n=";
        AppendInteger(appended, n);
        EXPECT_EQ(appended, std::string("n=") + text);
    }
}

// The text scripts read back: the fewest digits that give the same double, in fixed or
// scientific notation, whichever is shorter.
TEST(ShortestNumber, FewestDigitsThatReadBack) {
    for (const auto& [v, text] : std::initializer_list<std::pair<double, const char*>>{
             {0.1, "0.1"},
             {-0.0, "-0"},
             {2.1e9, "2.1e+09"},
             {1e-05, "1e-05"},
             {123456789012.0, "123456789012"},
             {4122.0076038618035, "4122.007603861804"},
             {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
             {std::numeric_limits<double>::denorm_min(), "5e-324"},
         }) {
        EXPECT_EQ(ShortestNumber(v), text);
        std::string appended = "v=";
        AppendShortestNumber(appended, v);
        EXPECT_EQ(appended, std::string("v=") + text);
    }
}

TEST(FormatCellField, RightAlignedNeverCut) {
    for (const auto& [text, field] : std::initializer_list<std::pair<const char*, const char*>>{
             {"", "            "},
             {"M-=720", "      M-=720"},
             {"P=1234567.89", "P=1234567.89"},
             {"M-=1.23456789012346E17", "M-=1.23456789012346E17"},
         })
        EXPECT_EQ(FormatCellField(text), field);
}

TEST(FormatCellField, WrittenAfterEarlierFields) {
    std::string line = "           1" + std::string(2 * CellFieldWidth, 'x');
    char* end = WriteCellField(line.data() + CellFieldWidth, "M-=720");
    end = WriteCellField(end, "");
    EXPECT_EQ(end, line.data() + line.size());
    EXPECT_EQ(line, "           1      M-=720            ");
}

} // namespace
} // namespace kestrum

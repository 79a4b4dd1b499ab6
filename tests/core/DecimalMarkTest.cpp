/*
 * Checks which decimal mark is read from the environment's numeric setting. Each case sets
 * LC_NUMERIC for one call with LC_ALL out of the way, and the guards put both back when the helper
 * returns. The cases that expect a comma need the German locale installed.
 */
#include "numeric/DecimalMark.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace kestrum {
namespace {

// Sets an environment variable (or removes it) for the life of the object.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        // The text is copied, because changing the variable may overwrite what getenv points to.
        if (const char* old = std::getenv(name))
            previous_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable() {
        // A variable that was not set before is removed again, which is not the same as setting it
        // to an empty text.
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// The mark is read before the two guards are destroyed, so it still sees the changed environment.
char MarkUnderNumericLocale(const char* locale) {
    const EnvironmentVariable all("LC_ALL", nullptr); // it would override LC_NUMERIC
    const EnvironmentVariable numeric("LC_NUMERIC", locale);
    return ReadDecimalMark();
}

TEST(ReadDecimalMark, FromTheNumericSettingOfTheEnvironment) {
    EXPECT_EQ(MarkUnderNumericLocale("de_DE.UTF-8"), ',');
    EXPECT_EQ(MarkUnderNumericLocale("en_US.UTF-8"), '.');
    EXPECT_EQ(MarkUnderNumericLocale("C"), '.');
}

TEST(ReadDecimalMark, PointWhenTheSettingIsNoSingleByte) {
    // The Pashto decimal separator is one character of two bytes.
    EXPECT_EQ(MarkUnderNumericLocale("ps_AF.UTF-8"), '.');
    EXPECT_EQ(MarkUnderNumericLocale("xx_XX.no-such-locale"), '.');
}

TEST(ReadDecimalMark, LeavesTheProcessLocale) {
    // Copied, since a later setlocale call may reuse the storage of the returned text.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(MarkUnderNumericLocale("de_DE.UTF-8"), ',');
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

} // namespace
} // namespace kestrum

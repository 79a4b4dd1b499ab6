// A field of CSV: left as it is, or quoted where a reader would otherwise split it.

#include "model/CsvField.h"

#include <gtest/gtest.h>
#include <string>

using namespace kestrum;

TEST(AppendCsvField, QuotesOnlyWhatWouldSplitTheField) {
    struct Case {
        const char* name;
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {"plain", "1.35G + 1.5Q", "1.35G + 1.5Q"},
        {"empty", "", ""},
        // Spaces, tabs and semicolons split nothing in a comma-separated file.
        {"spaces kept", " G ", " G "},
        {"tab and semicolon", "G\t;Q", "G\t;Q"},
        {"comma", "G, Q", "\"G, Q\""},
        {"quote doubled", "say \"W\"", "\"say \"\"W\"\"\""},
        {"quote alone", "\"", "\"\"\"\""},
        {"line feed", "two\nlines", "\"two\nlines\""},
        {"carriage return", "two\rlines", "\"two\rlines\""},
        {"both line ends", "two\r\nlines", "\"two\r\nlines\""},
        {"all at once", "a,\"b\"\r\n", "\"a,\"\"b\"\"\r\n\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "x,";
        AppendCsvField(out, c.text);
        EXPECT_EQ(out, "x," + c.field);
    }
}

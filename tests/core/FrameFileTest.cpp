/*
 * Checks the JSON frame format in both directions: ReadFrameFile turns text into a FrameModel plus
 * optional sections, lateral method and combinations, and FrameFileText turns these back into
 * text. Round trips are mostly compared through the written text, and refusals through the exact
 * wording of FrameFileError. Random and huge inputs run in a child process, because they cap its
 * address space and end it at the first bad outcome. Many input texts are left without their
 * closing brace so that a test can append the member it is about.
 */
#include "framefile/FrameFile.h"

#include "framefile/FileNumber.h"
#include "numeric/NumberText.h"
#include "tests/support/Files.h"
#include "tests/support/Sanitizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace kestrum;

namespace {

// The spans text is pasted in as it stands, so the caller chooses between a bare number, a quoted
// string and a list. Two column lines bound one span, so a single value ends up in SpanLength[1].
std::string frameWithSpans(const std::string& spans) {
    return R"({"columnLines": 2, "storeys": 1, "spanLengths": )" + spans +
           R"(, "storeyHeights": 3, "loads": 1000})";
}

// Keeps only the frame and drops sections, lateral method and combinations. With an empty file
// name, what() is the bare reason without a "name: " in front.
FrameModel readFrame(std::string_view text) {
    return ReadFrameFile(text, "").Frame;
}

} // namespace

TEST(FrameFile, ShorthandsGiveTheSameFrameAsFullLists) {
    // The counts come last here, so the reader meets the loads before it knows how many storeys
    // and spans they must cover. In the loads, 850 stands for both spans of storey 1, the inner
    // list gives storey 2 span by span, and the string "1.35E3" is 1350 for both spans of storey
    // 3.
    const FrameModel shorthand = readFrame(R"({
        "loads": [850, [1200, 1525.5], "1.35E3"],
        "storeyHeights": "3.2", "spanLengths": 4.5, "storeys": 3, "columnLines": 3})");
    const FrameModel full = readFrame(R"({
        "columnLines": 3, "storeys": 3, "spanLengths": [4.5, 4.5],
        "storeyHeights": [3.2, 3.2, 3.2],
        "loads": [[850, 850], [1200, 1525.5], [1350, 1350]]})");
    EXPECT_EQ(FrameFileText(shorthand), FrameFileText(full));
}

TEST(FrameFile, LoadsAreListedByStoreyThenSpan) {
    const FrameModel m = readFrame(ExampleText("irregular-frame.json"));
    EXPECT_EQ(m.AxisCount, 5);
    EXPECT_EQ(m.StoreyCount, 4);
    // Indices start at 1 and five axes bound four spans, so index 4 is the last span.
    EXPECT_EQ(m.SpanLength[4], 3.15);
    EXPECT_EQ(m.StoreyHeight[4], 4.5);
    // The first index of BeamLoad is the span and the second the storey, while the file lists
    // storeys outside and spans inside. Checking one storey over all four spans would show the two
    // indices swapped.
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(m.BeamLoad[j][1], 850.0);
        EXPECT_EQ(m.BeamLoad[j][3], 1350.0);
    }
    EXPECT_EQ(m.BeamLoad[2][2], 1525.5);
    EXPECT_EQ(m.BeamLoad[3][4], 1400.25);
    EXPECT_EQ(m.BeamLoad[4][4], 1000.0);
}

// A bay or storey added after opening must be loaded as in the start-up frame, not left at 0.
TEST(FrameFile, BeamsBeyondTheFilesFrameCarryTheDefaultLoad) {
    // The file covers one span and one storey, so {2, 1} is the next bay, {1, 2} the next storey,
    // and the last pair the far corner of the table.
    const FrameModel m = readFrame(frameWithSpans("4"));
    EXPECT_EQ(m.BeamLoad[1][1], 1000.0);
    for (const auto& [span, storey] : {std::pair{2, 1}, {1, 2}, {MaxCount, MaxCount}})
        EXPECT_EQ(m.BeamLoad[span][storey], DefaultBeamLoad) << span << ", " << storey;
}

// A file must give the doubles the program gets from the same text typed in, so every number goes
// through ParseNumber from its own text, never through the JSON library's value.
TEST(FrameFile, NumbersAreReadAsTheProgramReadsTypedText) {
    // In 9007199254740993.0001 the fraction puts the value just above the midpoint of two doubles,
    // so direct rounding gives ...994. The extended format, with 64 significant bits, drops the
    // .0001 first, and the tie that is left goes to the even neighbour ...992.
    for (const char* written :
         {"-0",                       // the library reads the integer 0 and loses the sign
          "0.1", "4.35", "1e-400",    // underflow is stored as zero, as in the program
          "1.7976931348623157e308",   // the largest double
          "9007199254740993.0001",    // rounds differently through the extended format
          "123456789012345678901234", // beyond 64-bit integers
          R"("  12.5 ")", R"(".5")", R"("5.")", R"("1E")", R"("+7")", R"("-0")"}) {
        std::string text = written;
        // A quoted case loses its quotes for ParseNumber, but blanks inside them stay, so both
        // paths get the same characters.
        if (text.front() == '"')
            text = text.substr(1, text.size() - 2);
        const double expected = StoreDouble(ParseNumber(text, '.'));
        const double read = readFrame(frameWithSpans(written)).SpanLength[1];
        // Compares bit patterns because == takes -0 and 0 as equal and would not notice a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected))
            << written;
    }
    // The loop only shows that both paths agree; this fixes that the sign is really kept.
    EXPECT_TRUE(std::signbit(readFrame(frameWithSpans("-0")).SpanLength[1]));
}

TEST(FrameFile, WrittenFrameReadsBackTheSame) {
    // The first read and write bring the example into the writer's own layout, so its spacing and
    // shorthands cannot cause a difference below.
    const std::string written = FrameFileText(readFrame(ExampleText("irregular-frame.json")));
    EXPECT_EQ(FrameFileText(readFrame(written)), written);
}

TEST(FrameFile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // Two million brackets stay below the limit of 4194304 bytes, so the text is refused for its
    // shape and not for its size. A reader that called itself once for each level would need a
    // million stack frames.
    const std::size_t depth = 1'000'000;
    // The brackets balance, so the text is well-formed JSON. The two outer lists are allowed, one
    // for storeys and one for spans, and the third stands where a number belongs, which is why the
    // message names storey 1, span 1.
    const std::string loads = std::string(depth, '[') + std::string(depth, ']');
    try {
        readFrame(R"({"columnLines": 2, "storeys": 1, "spanLengths": 4, "storeyHeights": 3,
                          "loads": )" +
                  loads + "}");
        FAIL() << "no error";
    } catch (const FrameFileError& e) {
        EXPECT_STREQ(e.what(), "loads, storey 1, span 1: must be a number");
    }
}

TEST(FrameFile, EveryRejectionNamesThePlaceAndTheReason) {
    const auto frame = [](const std::string& loads) {
        return R"({"columnLines": 2, "storeys": 1, "spanLengths": 4, "storeyHeights": 3, "loads": )" +
               loads + "}";
    };
    const std::string valid = frame("1000");
    const auto column = [](const std::string& text, const std::string& from) {
        return "line 1, column " + std::to_string(text.find(from) + 1);
    };
    // A quoted value or name longer than 40 characters is shown as its first 40 and three dots.
    const std::string cut = std::string(40, '7') + "...";
    // The string is never closed, so it swallows the final brace and the fault is found at the end
    // of the text, one column past its last character. In the expected "last read" part the
    // opening quote counts towards the 40 characters, which leaves room for 39 of the x.
    const std::string unterminated = frame("\"" + std::string(200, 'x'));
    // The length must be given, because a std::string built from a bare literal would stop at the
    // leading NUL and add nothing.
    const std::string nulAfter = valid + std::string("\0junk", 5);
    // Read quickly, its first member alone would be refused before the NUL is reached.
    const std::string nulAfterUnknown = std::string("{\"x\": 1}\0", 9);
    // 5000 digits are too many even for the extended format, whose largest value has 4933.
    const std::string hugeNumber = frame(std::string(5000, '9'));
    // The list holds 1001 values for one storey, but "storeys" follows it, so its length can only
    // be judged once the counts have been read.
    std::string longList = R"({"loads": [)";
    for (int i = 0; i < 1000; ++i)
        longList += "1, ";
    longList += R"(1], "columnLines": 2, "storeys": 1, "spanLengths": 4, "storeyHeights": 3})";
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    // Escapes in the raw strings reach the reader unchanged, and the expected messages show
    // control characters as escapes again, never as raw bytes. In the last case the added blanks
    // would be legal JSON, so only the size can refuse that text.
    const std::vector<Case> cases = {
        {"a list too deep", frame("[[[null]]]"), "loads, storey 1, span 1: must be a number"},
        {"NUL after the object", nulAfter,
         column(nulAfter, std::string(1, '\0')) + ": a NUL byte, which JSON does not allow"},
        {"NUL after an unknown member", nulAfterUnknown,
         "line 1, column 9: a NUL byte, which JSON does not allow"},
        {"NUL in a string", frame(R"("4\u0000")"),
         R"(loads: '4\u0000' is not a valid floating point value)"},
        {"control characters in a name", R"({"a\nb\u001f\u007f": 1})",
         R"(unknown member "a\nb\u001f\u007f")"},
        {"a long bad value", frame("\"" + std::string(200, '7') + "x\""),
         "loads: '" + cut + "' is not a valid floating point value"},
        {"a long name", "{\"" + std::string(200, '7') + "\": 1}", "unknown member \"" + cut + "\""},
        {"a long unterminated string", unterminated,
         "line 1, column " + std::to_string(unterminated.size() + 1) +
             ": syntax error while parsing value - invalid string: missing closing quote; last "
             "read: '\"" +
             std::string(39, 'x') + "...'"},
        {"a long bare number beyond every range", hugeNumber,
         column(hugeNumber, "999") + ": '" + std::string(40, '9') +
             "...' is not a valid floating point value"},
        {"a list too long before the counts", longList,
         "loads: must be one value or a list of 1, one per storey"},
        {"larger than the limit", valid + std::string(MaxFrameFileSize, ' '),
         "larger than 4 MiB (4194304 bytes), the most a frame file may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // A file name is passed so that the two accessors differ: Reason() leaves it out and
            // what() puts "frame.json: " before it.
            ReadFrameFile(c.text, "frame.json");
            ADD_FAILURE() << "no error";
        } catch (const FrameFileError& e) {
            EXPECT_EQ(e.Reason(), c.reason);
            EXPECT_EQ(e.what(), "frame.json: " + c.reason);
        }
    }
}

// The program reads a number by rounding its text to the extended format and then to a double;
// the shortest text that a correctly rounding parser reads back may then give a neighbour.
TEST(FrameFile, EveryNumberIsWrittenAsATextThatReadsBackTheSame) {
    struct Case {
        double value;
        const char* text;
    };
    // The first value is made by ReadFileNumber because the compiler rounds a literal on its own
    // and might give the neighbouring double. The others fix the form of the text: the sign of -0
    // is kept, whole numbers have no decimal point, and large or tiny values get a signed
    // exponent.
    for (const Case& c :
         {Case{ReadFileNumber("4122.0076038618035"), "4122.0076038618035"}, Case{0.1, "0.1"},
          Case{-0.0, "-0"}, Case{720, "720"}, Case{1e300, "1e+300"}, Case{5e-324, "5e-324"},
          Case{std::numeric_limits<double>::max(), "1.7976931348623157e+308"}}) {
        std::string text;
        AppendFrameNumber(text, c.value);
        EXPECT_EQ(text, c.text);
    }

    // Every bit pattern, and values of a frame's size with every last bit.
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> frameSized(0.0, 10000.0);
    int failures = 0;
    std::string text;
    // Fewer rounds under AddressSanitizer, whose checks slow each one down.
    const int count = UnderAddressSanitizer ? 50'000 : 2'000'000;
    // Stops after ten failures, so that a fault hitting many values does not flood the log.
    for (int i = 0; i < count && failures < 10; ++i) {
        // Even rounds take 64 random bits as a double, which reaches all magnitudes, both signs
        // and subnormals. Odd rounds draw from 0 to 10000, a range that random bits seldom hit.
        const double value = i % 2 == 0 ? std::bit_cast<double>(random()) : frameSized(random);
        // Random bits can also form an infinity or a NaN, which JSON has no number for.
        if (!std::isfinite(value))
            continue;
        // AppendFrameNumber adds to the end, so without this the text would still hold the numbers
        // of earlier rounds.
        text.clear();
        AppendFrameNumber(text, value);
        if (std::bit_cast<std::uint64_t>(ReadFileNumber(text)) !=
            std::bit_cast<std::uint64_t>(value)) {
            ++failures;
            ADD_FAILURE() << text << " does not read back as "
                          << std::bit_cast<std::uint64_t>(value);
        }
    }
}

namespace {

#ifdef _WIN32
// Windows has no address-space limit that a process sets on itself: there the inputs only run.
void capMemory() {}
#else
// The address space this process may still take: 100 MB beyond what it has now. AddressSanitizer
// reserves terabytes of address space, so there the inputs only run.
void capMemory() {
    if (UnderAddressSanitizer)
        return;
    // Linux gives the present address space in this file as a line like "VmSize:    50000 kB".
    // substr(7) cuts off the label, and stoul skips the blanks and stops before the unit.
    std::ifstream status("/proc/self/status");
    std::size_t sizeKiB = 0;
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmSize:"))
            sizeKiB = std::stoul(line.substr(7));
    // Both terms are in bytes: << 10 turns KiB into bytes and 100u << 20 is 104857600. A process
    // at 50000 KiB thus gets 51200000 + 104857600 = 156057600 bytes.
    const rlim_t limit = (sizeKiB << 10) + (100u << 20);
    const rlimit cap{limit, limit};
    // The size is still 0 if the file could not be opened or had no such line. Going on without a
    // cap would make the test pass without testing memory use, so the process ends with 2, which
    // sets this apart from the 1 of a bad outcome.
    if (sizeKiB == 0 || ::setrlimit(RLIMIT_AS, &cap) != 0) {
        std::fprintf(stderr, "cannot cap the memory\n");
        std::exit(2);
    }
}
#endif

// Reads the text; any outcome but a frame or a FrameFileError with a short message free of
// control characters ends the process with a report.
void readOrReport(const std::string& text, const std::string& name) {
    try {
        // The result is dropped, since a text that happens to be a valid frame is as good an
        // outcome as a refusal.
        ReadFrameFile(text, "input");
    } catch (const FrameFileError& e) {
        const std::string_view message = e.what();
        // Without the cast, a byte of a UTF-8 sequence is negative where char is signed and would
        // count as a control character below 0x20.
        if (message.size() > 300 || std::any_of(message.begin(), message.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
            })) {
            // The precision bounds the report itself, as the message may be here just because it
            // is too long.
            std::fprintf(stderr, "%s: message %.400s\n", name.c_str(), e.what());
            std::exit(1);
        }
    } catch (const std::exception& e) {
        // Any other standard exception is a failure, including the std::bad_alloc of a reader that
        // needs more than the cap leaves.
        std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
        std::exit(1);
    }
}

// Random bytes, and a valid frame with a few bytes changed, inserted or removed.
void readRandomInputs() {
    // The fixed seed makes the inputs the same on each run, so the number in a reported name leads
    // back to its input.
    std::mt19937 random(1213);
    const std::string valid = FrameFileText(readFrame(ExampleText("irregular-frame.json")));
    const auto byte = [&] { return static_cast<char>(random() % 256); };
    for (int i = 0; i < (UnderAddressSanitizer ? 2'000 : 20'000); ++i) {
        // Lengths run from 0 to 63, so the empty text is among the inputs.
        std::string noise(random() % 64, '\0');
        std::generate(noise.begin(), noise.end(), byte);
        readOrReport(noise, "random bytes " + std::to_string(i));

        std::string changed = valid;
        // The bound is drawn again at each test of the condition. The first test passes even for 1
        // + 0, and a fifth change would need 4 < 1 + 3, so each text gets one to four changes.
        for (int change = 0; change < 1 + static_cast<int>(random() % 4); ++change) {
            // The remainder needs a text that is not empty. At most four bytes are erased, far
            // fewer than the frame holds, and the position is always that of an existing byte.
            const std::size_t at = random() % changed.size();
            switch (random() % 3) {
            case 0:
                changed[at] = byte();
                break;
            case 1:
                changed.insert(at, 1, byte());
                break;
            default:
                changed.erase(at, 1);
            }
        }
        readOrReport(changed, "changed frame " + std::to_string(i));
    }
}

// Inputs as large as a frame file may be: start, then part repeated to the size, then end, built
// in one string in the capped process.
void readHugeInput(const char* name, std::string_view start, std::string_view part,
                   std::string_view end) {
    // Under AddressSanitizer a thirty-second of the limit is used, 4194304 / 32 = 131072 bytes.
    const std::size_t size = MaxFrameFileSize / (UnderAddressSanitizer ? 32 : 1);
    std::string text;
    // Reserving once avoids regrowth, which would need the old and the new buffer at the same time
    // and use up part of the memory cap.
    text.reserve(size);
    text.append(start);
    // Room for the end is counted in, so the text never exceeds the size and is not refused for
    // that alone. It may stay short by less than one part: with "1.5, " up to four bytes are left
    // over. An empty part would loop for ever.
    while (text.size() + part.size() + end.size() <= size)
        text.append(part);
    text.append(end);
    readOrReport(text, name);
}

void readHugeInputs() {
    const std::string frame =
        R"({"columnLines": 3, "storeys": 2, "spanLengths": 4, "storeyHeights": 3, "loads": )";
    // One byte above the limit, the smallest text that must be refused by its size.
    readOrReport(std::string(MaxFrameFileSize + 1, ' '), "beyond the limit");
    // The NUL is passed as a string of length 1, because a view made from a literal would end
    // before it.
    readHugeInput("NUL bytes", "", std::string(1, '\0'), "");
    // These lists are never closed, so the reader is at full depth when the text ends.
    readHugeInput("deep lists", frame, "[", "");
    readHugeInput("deep objects", frame, R"({"a": )", "");
    // The text is well-formed and holds over 800000 numbers where two are expected, so a reader
    // that stores each of them before checking the count pays for it here. The joined string lives
    // until the call returns, which keeps the view of it valid.
    readHugeInput("a long list", frame + "[", "1.5, ", "1]}");
    readHugeInput("a long inner list", frame + "[[", "1.5, ", "1]]}");
    readHugeInput("a long number", frame, "9", "}");
    readHugeInput("a long string", frame + "\"", "9", "\"}");
    readHugeInput("a long name", "{\"", "n", "\": 1}");
    // The fault sits on the last line, after millions of line breaks.
    readHugeInput("many lines", "", "\n", frame + "true}");
    readHugeInput("many members", R"({"storeys": 2, )", R"("x": 1, )", "}");
    // Here and in the next input the text is acceptable up to its last byte, so nearly all of it
    // has been taken in before the fault shows.
    readHugeInput("empty lists, then a fault", frame + "[", "[],", "x");
    readHugeInput("spaces, then a fault", "", " ", "x");
}

} // namespace

TEST(FrameFileLimits, RandomAndHugeInputsAreRefusedWithinAMemoryCap) {
    // The statement runs in a child process, so neither the cap nor an exit touches the other
    // tests. The cap must come first to cover both sets of inputs, and exit code 0 is reached only
    // if no input was reported.
    EXPECT_EXIT(
        {
            capMemory();
            readRandomInputs();
            readHugeInputs();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FrameFile, SectionsAreOptionalAndEachOfTheirMembersTakesItsDefault) {
    const std::string frame =
        R"({"columnLines": 2, "storeys": 1, "spanLengths": 4, "storeyHeights": 3, "loads": 1000)";
    // Without the member the optional stays empty, which differs from "{}" below: that gives a
    // value made up of defaults.
    EXPECT_FALSE(ReadFrameFile(frame + "}", "").Sections);

    const ElasticSections defaults;
    // value() throws if the reader dropped the member, so a missing result cannot pass for the
    // defaults.
    const auto sections = [&](const std::string& member) {
        return ReadFrameFile(frame + R"(, "sections": )" + member + "}", "").Sections.value();
    };
    const ElasticSections none = sections("{}");
    EXPECT_EQ(none.E, defaults.E);
    EXPECT_EQ(none.ColumnInertia, defaults.ColumnInertia);
    EXPECT_TRUE(none.AxialDeformation);

    // Only one of the beam's two values is given, so the other must fall back by itself and not
    // with the whole beam.
    const ElasticSections some = sections(R"({"beam": {"I": "0.004"}, "axialDeformation": false})");
    EXPECT_EQ(some.BeamInertia, 0.004);
    EXPECT_EQ(some.BeamArea, defaults.BeamArea);
    EXPECT_EQ(some.ColumnArea, defaults.ColumnArea);
    EXPECT_FALSE(some.AxialDeformation);

    const ElasticSections all = sections(R"({"E": 2.1e9, "beam": {"A": 0.15, "I": 0.003125},
        "column": {"A": 0.16, "I": 0.0021333333333333}, "axialDeformation": true})");
    EXPECT_EQ(all.E, 2.1e9);
    EXPECT_EQ(all.ColumnInertia, 0.0021333333333333);
    EXPECT_TRUE(all.AxialDeformation);
    // Values the check refuses are still read: the check, not the file, says what is wrong.
    EXPECT_EQ(sections(R"({"E": -1})").E, -1.0);
}

TEST(FrameFile, WrittenSectionsReadBackTheSame) {
    const FrameModel frame = readFrame(ExampleText("irregular-frame.json"));
    EXPECT_EQ(FrameFileText(frame).find("sections"), std::string::npos);
    // The five numbers all differ, so values swapped between members would show, and 1.0 / 3.0
    // needs its full run of digits to come back exactly. The flag is false because true is its
    // default and would hide a lost member.
    const ElasticSections written{1.7e9, 0.12, 1.0 / 3.0, 0.2, 0.0016, false};
    const ElasticSections read = ReadFrameFile(FrameFileText(frame, written), "").Sections.value();
    for (const auto member :
         {&ElasticSections::E, &ElasticSections::BeamArea, &ElasticSections::BeamInertia,
          &ElasticSections::ColumnArea, &ElasticSections::ColumnInertia})
        EXPECT_EQ(read.*member, written.*member);
    EXPECT_FALSE(read.AxialDeformation);
}

TEST(FrameFile, BadSectionsNameTheirPlace) {
    const std::string frame =
        R"({"columnLines": 2, "storeys": 1, "spanLengths": 4, "storeyHeights": 3, "loads": 1000)";
    // The place is the path from the outermost member to the object or value at fault, joined by
    // commas. Duplicate and unknown names are reported at the object that holds them, so a
    // repeated "sections" has no path.
    const std::pair<const char*, const char*> cases[] = {
        {R"("sections": 5)", "sections: must be an object"},
        {R"("sections": {"G": 1})", R"(sections: unknown member "G")"},
        {R"("sections": {"beam": {"A": 1, "A": 2}})", R"(sections, beam: member "A" given twice)"},
        {R"("sections": {"column": [0.16]})", "sections, column: must be an object"},
        {R"("sections": {"beam": {"W": 1}})", R"(sections, beam: unknown member "W")"},
        {R"("sections": {"axialDeformation": 1})",
         "sections, axialDeformation: must be true or false"},
        {R"("sections": {"E": "abc"})", "sections, E: 'abc' is not a valid floating point value"},
        {R"("sections": {"column": {"I": true}})", "sections, column, I: must be a number"},
        {R"("sections": {}, "sections": {})", R"(member "sections" given twice)"},
    };
    for (const auto& [member, message] : cases) {
        try {
            ReadFrameFile(frame + ", " + member + "}", "");
            ADD_FAILURE() << member << ": no error";
        } catch (const FrameFileError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

namespace {

// Three column lines give two spans, so per-storey lists need three entries and per-span lists
// two. The closing brace is left out: each test appends its members, if it has any, and then "}".
const std::string ThreeStoreys =
    R"({"columnLines": 3, "storeys": 3, "spanLengths": 4, "storeyHeights": 3, "loads": 1000)";

} // namespace

TEST(FrameFile, LateralLoadsAreOneValueOrOnePerLevelTopFirst) {
    const FrameModel none = readFrame(ThreeStoreys + "}");
    const FrameModel one = readFrame(ThreeStoreys + R"(, "lateralLoads": "2.5E3"})");
    const FrameModel list = readFrame(ThreeStoreys + R"(, "lateralLoads": [1200, "-750", 0]})");
    // Runs to the end of the array, because one value must fill levels 1 to 3 and leave the rest
    // at 0.
    for (int k = 1; k <= MaxCount; ++k) {
        EXPECT_EQ(none.LateralLoad[k], 0.0) << k;
        EXPECT_EQ(one.LateralLoad[k], k <= 3 ? 2500.0 : 0.0) << k;
    }
    EXPECT_EQ(list.LateralLoad[1], 1200.0);
    EXPECT_EQ(list.LateralLoad[2], -750.0);
    EXPECT_EQ(list.LateralLoad[3], 0.0);
}

TEST(FrameFile, LateralLoadsAreWrittenOnlyWhenOneIsNotZero) {
    const std::string without = FrameFileText(readFrame(ThreeStoreys + "}"));
    EXPECT_EQ(without.find("lateralLoads"), std::string::npos);
    // The -0 in the list counts as zero, although number texts elsewhere keep its sign.
    for (const char* zeros : {"0", "[0, -0, 0]"})
        EXPECT_EQ(FrameFileText(readFrame(ThreeStoreys + R"(, "lateralLoads": )" + zeros + "}")),
                  without)
            << zeros;
    // A force beyond the frame's levels is not part of the frame.
    FrameModel beyond = readFrame(ThreeStoreys + "}");
    beyond.LateralLoad[4] = 1000;
    EXPECT_EQ(FrameFileText(beyond), without);

    // This frame has four storeys. Once one force is not zero the whole list is written, zeros
    // included, so that each value keeps its place: [0, 0.1, 0, -1234.5].
    FrameModel loaded = readFrame(ExampleText("irregular-frame.json"));
    loaded.LateralLoad[2] = 0.1;
    loaded.LateralLoad[4] = -1234.5;
    const ElasticSections sections;
    const std::string written = FrameFileText(loaded, sections);
    EXPECT_NE(written.find("  \"lateralLoads\": [0, 0.1, 0, -1234.5],\n  \"sections\""),
              std::string::npos)
        << written;
    const FrameFileContent read = ReadFrameFile(written, "");
    EXPECT_EQ(read.Frame.LateralLoad, loaded.LateralLoad);
    EXPECT_EQ(FrameFileText(read.Frame, read.Sections), written);
}

// The quick reader takes plain files; an escape anywhere hands the whole text to the JSON library.
TEST(FrameFile, BothReadersTakeTheLateralLoads) {
    const std::string plain = ThreeStoreys + R"(, "lateralLoads": [1200, "-750", 3])";
    const FrameModel quick = readFrame(plain + "}");
    const FrameModel thorough = readFrame(plain + R"(, "sections": {"E": "2\u002E1e9"}})");
    EXPECT_EQ(quick.LateralLoad, thorough.LateralLoad);
    // Fixes one value as well, since two readers with the same mistake would still agree.
    EXPECT_EQ(thorough.LateralLoad[2], -750.0);
}

TEST(FrameFile, BadLateralLoadsNameTheirPlace) {
    // 1e400 would fit the extended format but not a double, so it is an overflow and not an
    // invalid number. The last case ends the first value early and carries a second member of the
    // same name inside its text.
    const std::pair<const char*, const char*> cases[] = {
        {"[1, 2]", "lateralLoads: must be one value or a list of 3, one per storey"},
        {"[1, 2, 3, 4]", "lateralLoads: must be one value or a list of 3, one per storey"},
        {"{}", "lateralLoads: must be one value or a list of 3, one per storey"},
        {"true", "lateralLoads: must be one value or a list of 3, one per storey"},
        {"[1, [2], 3]", "lateralLoads, storey 2: must be a number"},
        {R"([1, 2, "abc"])", "lateralLoads, storey 3: 'abc' is not a valid floating point value"},
        {R"("1e400")", "lateralLoads: Floating point overflow"},
        {R"([0, "-1e400", 0])", "lateralLoads, storey 2: Floating point overflow"},
        {R"(1, "lateralLoads": 1)", R"(member "lateralLoads" given twice)"},
    };
    for (const auto& [value, message] : cases) {
        try {
            ReadFrameFile(ThreeStoreys + R"(, "lateralLoads": )" + value + "}", "f.json");
            ADD_FAILURE() << value << ": no error";
        } catch (const FrameFileError& e) {
            EXPECT_EQ(e.Reason(), message) << value;
        }
    }
}

TEST(FrameFile, ImposedLoadsAreReadLikeLoadsAndWrittenOnlyWhenOneIsNotZero) {
    const FrameModel none = readFrame(ThreeStoreys + "}");
    // 500 goes to both spans of storey 1, the inner list gives storey 2 a 0 and a 250.5, and "0"
    // covers storey 3. Unlike BeamLoad, which gets its default load outside the file's frame, this
    // table stays at 0 there.
    const FrameModel some =
        readFrame(ThreeStoreys + R"(, "imposedLoads": [500, [0, "250.5"], "0"]})");
    for (int k = 1; k <= MaxCount; ++k)
        for (int j = 1; j <= MaxCount; ++j)
            EXPECT_EQ(none.ImposedLoad[j][k], 0.0);
    EXPECT_EQ(some.ImposedLoad[1][1], 500.0);
    EXPECT_EQ(some.ImposedLoad[2][1], 500.0);
    EXPECT_EQ(some.ImposedLoad[2][2], 250.5);
    EXPECT_EQ(some.ImposedLoad[1][3], 0.0);
    EXPECT_EQ(some.ImposedLoad[3][1], 0.0); // beyond the frame

    const std::string without = FrameFileText(none);
    EXPECT_EQ(without.find("imposedLoads"), std::string::npos);
    EXPECT_EQ(FrameFileText(readFrame(ThreeStoreys + R"(, "imposedLoads": 0})")), without);
    // The writer expands shorthands, so each storey becomes a full list with one value per span.
    const std::string written = FrameFileText(some);
    EXPECT_NE(
        written.find("  \"imposedLoads\": [\n    [500, 500],\n    [0, 250.5],\n    [0, 0]\n  ]"),
        std::string::npos)
        << written;
    EXPECT_EQ(readFrame(written).ImposedLoad, some.ImposedLoad);
}

TEST(FrameFile, CombinationsAndTheLateralMethodAreWrittenWhenGiven) {
    // The first combination gives its members as W, name, G, Q and W as a string. Written back,
    // the order is name, G, Q, W and the numbers are bare, while the combinations keep their own
    // order.
    const std::string text = ThreeStoreys + R"(, "lateralMethod": "cantilever",
        "combinations": [{"W": "-1.5", "name": "wind from the right", "G": 1, "Q": 0},
                         {"name": "1.35G + 1.5Q", "G": 1.35, "Q": 1.5, "W": 0}]})";
    const FrameFileContent read = ReadFrameFile(text, "");
    // Must be an ASSERT, because the lines below dereference both optionals.
    ASSERT_TRUE(read.Lateral && read.Combinations);
    EXPECT_EQ(*read.Lateral, LateralMethod::Cantilever);
    const std::vector<LoadCombination> expected = {{"wind from the right", 1, 0, -1.5},
                                                   {"1.35G + 1.5Q", 1.35, 1.5, 0}};
    EXPECT_EQ(*read.Combinations, expected);
    const std::string written = FrameFileText(read);
    EXPECT_NE(written.find(R"(  "lateralMethod": "cantilever",
  "combinations": [
    {"name": "wind from the right", "G": 1, "Q": 0, "W": -1.5},
    {"name": "1.35G + 1.5Q", "G": 1.35, "Q": 1.5, "W": 0}
  ]
})"),
              std::string::npos)
        << written;
    const FrameFileContent again = ReadFrameFile(written, "");
    EXPECT_EQ(FrameFileText(again), written);

    // Without them, as before they were known; an empty list is a list.
    EXPECT_EQ(FrameFileText(ReadFrameFile(ThreeStoreys + "}", "")),
              FrameFileText(readFrame(ThreeStoreys + "}")));
    // An empty list has to be written and come back as a list with no entries, not as a missing
    // one.
    FrameFileContent empty = read;
    empty.Combinations.emplace();
    EXPECT_TRUE(ReadFrameFile(FrameFileText(empty), "").Combinations->empty());
}

// The presets' factors are written as the user types them and read back as the same doubles, so
// that a preset read from a file is the preset.
TEST(FrameFile, PresetsReadBackAsThemselves) {
    for (const std::vector<LoadCombination>& preset : {En1990Combinations(), Asce7Combinations()}) {
        FrameFileContent content{readFrame(ThreeStoreys + "}"), {}, {}, preset};
        const std::string written = FrameFileText(content);
        EXPECT_EQ(*ReadFrameFile(written, "").Combinations, preset);
        for (const LoadCombination& c : preset)
            for (const double factor : {c.G, c.Q, c.W}) {
                std::string typed;
                AppendFrameNumber(typed, factor);
                // Five characters are enough for factors like 1.05 or -1.5. A factor worked out in
                // double arithmetic would break this: 1.5 * 0.7 gives 1.0499999999999998.
                EXPECT_LE(typed.size(), 5u) << typed;
            }
    }
    EXPECT_NE(
        FrameFileText(FrameFileContent{readFrame(ThreeStoreys + "}"), {}, {}, En1990Combinations()})
            .find(R"({"name": "1.35G + 1.05Q - 1.5W", "G": 1.35, "Q": 1.05, "W": -1.5})"),
        std::string::npos);
}

// Names are JSON strings: escapes are read by the JSON library and written back escaped.
TEST(FrameFile, CombinationNamesKeepEveryCharacter) {
    const std::string text = ThreeStoreys + R"(, "combinations": [
        {"name": "\"quoted\" \u00e9 \\ A", "G": 1, "Q": 1, "W": 1}]})";
    const FrameFileContent read = ReadFrameFile(text, "");
    EXPECT_EQ(read.Combinations->front().Name, "\"quoted\" \xc3\xa9 \\ A");
    EXPECT_EQ(ReadFrameFile(FrameFileText(read), "").Combinations, read.Combinations);
}

TEST(FrameFile, BadCombinationsAndLoadCasesNameTheirPlace) {
    // Builds 51 combinations, one above the limit. Each has its own name, c1 to c51, so that a
    // repeated name cannot be the reason for the refusal.
    const std::string many = [] {
        std::string list = "[";
        for (int c = 1; c <= MaxCombinations + 1; ++c)
            list += (c > 1 ? ", " : "") + std::string(R"({"name": "c)") + std::to_string(c) +
                    R"(", "G": 1, "Q": 1, "W": 0})";
        return list + "]";
    }();
    // A repeated name is reported at the later combination and points to the first one, here 3 and
    // 1. Below 0 only G and Q are refused, as W is read as -1.5 in an earlier test. "Portal" shows
    // that the method's name must match in case.
    const std::pair<std::string, std::string> cases[] = {
        {R"("combinations": {})", "combinations: must be a list of at most 50 combinations"},
        {R"("combinations": 1)", "combinations: must be a list of at most 50 combinations"},
        {R"("combinations": )" + many, "combinations: must be a list of at most 50 combinations"},
        {R"("combinations": [1])", "combinations, combination 1: must be an object"},
        {R"("combinations": [{"name": "a", "G": 1, "Q": 1}])",
         R"(combinations, combination 1: missing member "W")"},
        {R"("combinations": [{"G": 1, "Q": 1, "W": 0}])",
         R"(combinations, combination 1: missing member "name")"},
        {R"("combinations": [{"name": "a", "G": 1, "Q": 1, "W": 0, "X": 2}])",
         R"(combinations, combination 1: unknown member "X")"},
        {R"("combinations": [{"name": "a", "G": 1, "G": 1, "Q": 1, "W": 0}])",
         R"(combinations, combination 1: member "G" given twice)"},
        {R"("combinations": [{"name": 5, "G": 1, "Q": 1, "W": 0}])",
         "combinations, combination 1, name: must be a string"},
        {R"("combinations": [{"name": "a", "G": 1, "Q": 1, "W": 0},
                             {"name": "", "G": 1, "Q": 1, "W": 0}])",
         "combinations, combination 2, name: must not be empty"},
        {R"("combinations": [{"name": "a", "G": 1, "Q": 1, "W": 0},
                             {"name": "b", "G": 1, "Q": 1, "W": 0},
                             {"name": "a", "G": 2, "Q": 1, "W": 0}])",
         "combinations, combination 3, name: is also the name of combination 1"},
        {R"("combinations": [{"name": "a", "G": -0.1, "Q": 1, "W": 0}])",
         "combinations, combination 1, G: must be 0 or more"},
        {R"("combinations": [{"name": "a", "G": 1, "Q": "-1", "W": 0}])",
         "combinations, combination 1, Q: must be 0 or more"},
        {R"("combinations": [{"name": "a", "G": 1, "Q": 1, "W": "x"}])",
         "combinations, combination 1, W: 'x' is not a valid floating point value"},
        {R"("combinations": [{"name": "a", "G": [1], "Q": 1, "W": 0}])",
         "combinations, combination 1, G: must be a number"},
        {R"("combinations": [], "combinations": [])", R"(member "combinations" given twice)"},
        {R"("lateralMethod": "Portal")", R"(lateralMethod: must be "portal" or "cantilever")"},
        {R"("lateralMethod": 1)", R"(lateralMethod: must be "portal" or "cantilever")"},
        {R"("imposedLoads": [1, 2])",
         "imposedLoads: must be one value or a list of 3, one per storey"},
        {R"("imposedLoads": [1, [2, 3, 4], 5])",
         "imposedLoads, storey 2: must be one value or a list of 2, one per span"},
        {R"("imposedLoads": [1, [2, true], 5])",
         "imposedLoads, storey 2, span 2: must be a number"},
    };
    for (const auto& [member, message] : cases) {
        try {
            ReadFrameFile(ThreeStoreys + ", " + member + "}", "f.json");
            ADD_FAILURE() << member << ": no error";
        } catch (const FrameFileError& e) {
            EXPECT_EQ(e.Reason(), message) << member;
        }
    }
}

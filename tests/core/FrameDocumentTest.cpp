/*
 * Exercises the document that holds one frame together with its sections, load combinations,
 * lateral method and file path. Texts kept in memory are parsed and opened, then changed either
 * through the setters or by writing straight into the model. What counts as unsaved follows from
 * comparing content with the last opened, saved or new state, so undoing a change by hand clears
 * it. A change listener counts notices and an edit recorder collects steps, and the later tests
 * check that the two agree and that a step can be restored.
 */
#include "framefile/FrameDocument.h"

#include "numeric/Errors.h"

#include <gtest/gtest.h>

using namespace kestrum;

namespace {

// Sections that give E alone, and a load of 1500 against the start-up frame's 1000, so that a
// value left over from this file shows up in a later frame.
const char* const FrameWithSections = R"({"columnLines": 3, "storeys": 2, "spanLengths": 5,
    "storeyHeights": 3.2, "loads": 1500, "sections": {"E": 3e9}})";
// Without a sections entry the document has to fall back to the default sections and leave them
// out of the text it writes.
const char* const FrameWithoutSections = R"({"columnLines": 2, "storeys": 1,
    "spanLengths": 4, "storeyHeights": 3, "loads": 1000})";

// The frame comes from the string; the path is merely what the document reports as its own, and no
// file has to exist there.
FrameDocument opened(const char* text) {
    FrameDocument document;
    document.Open(ReadFrameFile(text, ""), "/frames/a.json");
    return document;
}

} // namespace

TEST(FrameDocument, ANewFrameHasTheDefaultSectionsAndLosesOnlyWhatDiffersFromStartUp) {
    FrameDocument document;
    EXPECT_EQ(document.Model().AxisCount, 4);
    EXPECT_EQ(document.Sections().E, ElasticSections{}.E);
    EXPECT_FALSE(document.HasUnsavedChanges());
    // Written straight into the model without calling Changed(), so the answer has to come from
    // comparing the content: 7 differs from the start-up span of 4, and 4 again does not.
    document.Model().SpanLength[1] = 7;
    EXPECT_TRUE(document.HasUnsavedChanges());
    document.Model().SpanLength[1] = 4;
    EXPECT_FALSE(document.HasUnsavedChanges());
}

// Everything the file gave or the user set goes, so the text is a fresh document's.
TEST(FrameDocument, NewTakesTheStartupFrameOutOfItsFile) {
    FrameDocument document = opened(FrameWithSections);
    document.SetCombinations(Asce7Combinations());
    document.SetLateralMethod(LateralMethod::Cantilever);
    document.Model().BeamLoad[1][1] = 2000;
    int heard = 0;
    // Set after the edits above, so that the single notice counted below is the one from New().
    document.SetChangeListener([&] { ++heard; });
    document.New();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(document.FilePath(), "");
    EXPECT_FALSE(document.HasUnsavedChanges());
    EXPECT_EQ(document.FileText(), FrameDocument().FileText());
    EXPECT_EQ(document.Model().AxisCount, 4);
    // The start-up load, neither the 1500 of the file nor the 2000 written over it.
    EXPECT_EQ(document.Model().BeamLoad[1][1], 1000.0);
    EXPECT_EQ(document.Sections().E, ElasticSections{}.E);
    EXPECT_EQ(document.Combinations(), En1990Combinations());
    EXPECT_EQ(document.ChosenLateralMethod(), LateralMethod::Portal);
}

// The second file says nothing about sections, so E must return to its default instead of keeping
// the 3e9 of the first.
TEST(FrameDocument, AFilesSectionsReplaceThoseOfTheFrameBefore) {
    FrameDocument document = opened(FrameWithSections);
    EXPECT_EQ(document.Sections().E, 3e9);
    document.Open(ReadFrameFile(FrameWithoutSections, ""), "/frames/b.json");
    EXPECT_EQ(document.Sections().E, ElasticSections{}.E);
    EXPECT_EQ(document.FilePath(), "/frames/b.json");
}

TEST(FrameDocument, EditedSectionsAreUnsavedUntilSavedAndThenWritten) {
    FrameDocument document = opened(FrameWithoutSections);
    EXPECT_FALSE(document.HasUnsavedChanges());
    // Default sections that the file did not give stay out of the text; they appear only once
    // edited.
    EXPECT_EQ(document.FileText().find("sections"), std::string::npos);
    ElasticSections sections;
    sections.BeamInertia = 0.01;
    document.SetSections(sections);
    EXPECT_TRUE(document.HasUnsavedChanges());
    std::string text = document.FileText();
    // The text handed over becomes the state that later changes are compared with, and the path
    // becomes the document's own.
    document.MarkSaved("/frames/c.json", text);
    EXPECT_FALSE(document.HasUnsavedChanges());
    EXPECT_EQ(ReadFrameFile(text, "").Sections->BeamInertia, 0.01);
}

TEST(FrameDocument, ModelChangesAreUnsavedAndTheListenerHearsEveryChange) {
    FrameDocument document = opened(FrameWithSections);
    int heard = 0;
    document.SetChangeListener([&] { ++heard; });
    document.Model().BeamLoad[1][1] = 2000;
    document.Changed();
    EXPECT_TRUE(document.HasUnsavedChanges());
    // Setting the sections to what they already are is announced all the same. Changed() gives the
    // first notice and this the second; the direct writes to the model give none.
    document.SetSections(document.Sections());
    EXPECT_EQ(heard, 2);
    // The load the file gave, so the content equals the opened state again even though notices
    // were sent in between.
    document.Model().BeamLoad[1][1] = 1500;
    EXPECT_FALSE(document.HasUnsavedChanges());
}

TEST(FrameDocument, ANewFrameHasTheEn1990PresetAndThePortalMethodAndWritesNeither) {
    FrameDocument document;
    EXPECT_EQ(document.Combinations(), En1990Combinations());
    EXPECT_EQ(document.ChosenLateralMethod(), LateralMethod::Portal);
    EXPECT_EQ(document.FileText(), FrameFileText(document.Model()));
}

// A file without the load combinations or the lateral method is written back byte for byte as
// before they were known, unless they are edited away from the defaults.
TEST(FrameDocument, CombinationsAndMethodAreWrittenWhenTheFileHadThemOrTheyDiffer) {
    FrameDocument document = opened(FrameWithSections);
    const std::string before = document.FileText();
    EXPECT_EQ(before, FrameFileText(document.Model(), document.Sections()));

    document.SetCombinations(Asce7Combinations());
    EXPECT_TRUE(document.HasUnsavedChanges());
    EXPECT_EQ(*ReadFrameFile(document.FileText(), "").Combinations, Asce7Combinations());
    // Back at the defaults the entry disappears from the text: what decides is the difference from
    // the defaults, not that the list was once set.
    document.SetCombinations(En1990Combinations());
    EXPECT_EQ(document.FileText(), before);

    document.SetLateralMethod(LateralMethod::Cantilever);
    EXPECT_EQ(*ReadFrameFile(document.FileText(), "").Lateral, LateralMethod::Cantilever);
    document.SetLateralMethod(LateralMethod::Portal);
    EXPECT_EQ(document.FileText(), before);

    // Given in the file, they stay there, even as the defaults.
    const char* const withBoth = R"({"columnLines": 2, "storeys": 1, "spanLengths": 4,
        "storeyHeights": 3, "loads": 1000, "lateralMethod": "portal", "combinations": []})";
    // An empty list in the file is a choice of no combinations and must not be taken for a missing
    // entry, which would bring in the defaults.
    FrameDocument given = opened(withBoth);
    EXPECT_TRUE(given.Combinations().empty());
    given.SetCombinations(En1990Combinations());
    const FrameFileContent read = ReadFrameFile(given.FileText(), "");
    EXPECT_EQ(read.Lateral, LateralMethod::Portal);
    // Compares an optional with a list, so it also fails if the entry was left out of the text.
    EXPECT_EQ(read.Combinations, En1990Combinations());
    // Opening a file without them takes the defaults again.
    given.Open(ReadFrameFile(FrameWithoutSections, ""), "/frames/b.json");
    EXPECT_EQ(given.Combinations(), En1990Combinations());
}

TEST(FrameDocument, BadCombinationsAreRefusedAndTheListStays) {
    FrameDocument document;
    // Positions in the messages count from 1, and a repeated name is reported at the later entry.
    // The last list has 51 entries that are all alike, so the limit on the count has to be
    // reported ahead of any fault in a single entry.
    const std::pair<std::vector<LoadCombination>, const char*> cases[] = {
        {{{"a", 1, 1, 0}, {"a", 1, 0, 1}},
         "combination 2, name: is also the name of combination 1"},
        {{{"a", 1, -1, 0}}, "combination 1, Q: must be 0 or more"},
        {{{"", 1, 1, 0}}, "combination 1, name: must not be empty"},
        {std::vector<LoadCombination>(MaxCombinations + 1), "a frame has at most 50 combinations"},
    };
    for (const auto& [list, message] : cases) {
        try {
            document.SetCombinations(list);
            ADD_FAILURE() << message << ": no error";
        } catch (const CombinationError& e) {
            EXPECT_STREQ(e.what(), message);
        }
        // Checked after each refusal: a list must be accepted whole or leave the earlier one
        // untouched.
        EXPECT_EQ(document.Combinations(), En1990Combinations());
    }
}

TEST(FrameDocument, AnEditIsOneStepAndOneNoticeAndNothingWhenNothingChanged) {
    FrameDocument document;
    std::vector<FrameDocument::EditStep> steps;
    int heard = 0;
    document.SetEditRecorder([&](FrameDocument::EditStep step) { steps.push_back(step); });
    document.SetChangeListener([&] { ++heard; });
    const FrameDocument::Content start = document.Snapshot();

    // Changed() and SetLateralMethod() would each send a notice on their own; inside Edit() they
    // are held together, so two changes give one step and one notice.
    document.Edit("Uniform W", [&] {
        document.Model().BeamLoad[1][1] = 2500;
        document.Changed();
        document.SetLateralMethod(LateralMethod::Cantilever);
    });
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(steps[0].Name, "Uniform W");
    EXPECT_EQ(steps[0].Before, start);
    EXPECT_EQ(steps[0].After, document.Snapshot());
    // An ordinary edit keeps the document's file, so its step carries no file state.
    EXPECT_FALSE(steps[0].FileBefore.has_value());

    document.Edit("Uniform W", [&] { document.Model().BeamLoad[1][1] = 2500; });
    document.Model().BeamMomentPos[1][1] = 1; // a result is no edit
    // The snapshot is taken right before the call, so it equals the current content and neither a
    // step nor a notice may follow.
    document.Record("Load cases", document.Snapshot());
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(heard, 1);

    // Restoring is itself a change the listener must hear, which takes the count from 1 to 2.
    document.Restore(steps[0].Before);
    EXPECT_EQ(document.Snapshot(), start);
    EXPECT_EQ(document.Model().BeamLoad[1][1], 1000);
    EXPECT_EQ(heard, 2);
}

// What an edit wrote before it failed stays, and so it is a step the user can undo.
TEST(FrameDocument, AnEditThatFailsPartWayIsRecordedAndAnnounced) {
    FrameDocument document;
    std::vector<FrameDocument::EditStep> steps;
    int heard = 0;
    document.SetEditRecorder([&](FrameDocument::EditStep step) { steps.push_back(step); });
    document.SetChangeListener([&] { ++heard; });
    // SetAxes() has already set the count to 6 when it fails on the text "x". The error must still
    // reach the caller, after the half-made change has been recorded. The last argument is the key
    // for merging steps, kept apart from the name that is shown.
    EXPECT_THROW(document.Edit(
                     "Space X 4 \u2192 x", [&] { SetAxes(document.Model(), 6, "x"); }, "Space X"),
                 KestrumError);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].MergeKey, "Space X");
    EXPECT_EQ(steps[0].After.Frame.AxisCount, 6);
    EXPECT_EQ(heard, 1);
}

TEST(FrameDocument, OpeningAndNewAreStepsThatReplaceTheFile) {
    FrameDocument document;
    std::vector<FrameDocument::EditStep> steps;
    document.SetEditRecorder([&](FrameDocument::EditStep step) { steps.push_back(step); });
    const std::string startup = document.FileText();
    document.Open(ReadFrameFile(FrameWithSections, ""), "/frames/a.json");
    document.New();
    ASSERT_EQ(steps.size(), 2u);
    // The step is named after the file alone, without its directory.
    EXPECT_EQ(steps[0].Name, "Open a.json");
    EXPECT_EQ(steps[0].FileBefore->Path, "");
    EXPECT_EQ(steps[0].FileAfter->Path, "/frames/a.json");
    EXPECT_EQ(steps[1].Name, "New frame");
    EXPECT_EQ(document.FileText(), startup);
    EXPECT_FALSE(document.HasUnsavedChanges());

    // Passing the file state as well brings back the path and the state to compare with, so the
    // frame of a.json counts as unchanged again.
    document.Restore(steps[1].Before, steps[1].FileBefore);
    EXPECT_EQ(document.FilePath(), "/frames/a.json");
    EXPECT_EQ(document.Sections().E, 3e9);
    EXPECT_FALSE(document.HasUnsavedChanges());
}

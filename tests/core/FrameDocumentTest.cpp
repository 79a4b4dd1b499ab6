#include "framefile/FrameDocument.h"

#include <gtest/gtest.h>

using namespace kestrum;

namespace {

const char* const FrameWithSections = R"({"columnLines": 3, "storeys": 2, "spanLengths": 5,
    "storeyHeights": 3.2, "loads": 1500, "sections": {"E": 3e9}})";
const char* const FrameWithoutSections = R"({"columnLines": 2, "storeys": 1,
    "spanLengths": 4, "storeyHeights": 3, "loads": 1000})";

FrameDocument opened(const char* text) {
    FrameDocument document;
    document.Open(ReadFrameFile(text, ""), "/frames/a.json");
    return document;
}

} // namespace

TEST(FrameDocument, ANewFrameHasTheDefaultSectionsAndNothingToLose) {
    FrameDocument document;
    EXPECT_EQ(document.Model().AxisCount, 4);
    EXPECT_EQ(document.Sections().E, ElasticSections{}.E);
    document.Model().SpanLength[1] = 7;
    EXPECT_FALSE(document.HasUnsavedChanges());
}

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
    EXPECT_EQ(document.FileText().find("sections"), std::string::npos);
    ElasticSections sections;
    sections.BeamInertia = 0.01;
    document.SetSections(sections);
    EXPECT_TRUE(document.HasUnsavedChanges());
    std::string text = document.FileText();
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
    document.SetSections(document.Sections());
    EXPECT_EQ(heard, 2);
    document.Model().BeamLoad[1][1] = 1500;
    EXPECT_FALSE(document.HasUnsavedChanges());
}

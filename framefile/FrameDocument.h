#pragma once

#include "framefile/FrameFile.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrum {

// The frame the user edits: its model, its elastic sections, the file it was last opened from or
// saved to, and whether it has changed since. The program has one, and every window reads and
// writes the frame through it, so no window keeps a copy of its own.
//
// Every edit is a step with a name ("Dir Y 6 → 7"): Edit runs one and announces it once, and the
// recorder set by the program keeps each step's states before and after for undo and redo.
class FrameDocument {
public:
    // The inputs of the frame, without the results of the last analysis, which every analysis
    // writes afresh.
    struct FrameInputs {
        std::int32_t AxisCount = 0;
        std::int32_t StoreyCount = 0;
        EntryArray SpanLength{};
        EntryArray StoreyHeight{};
        MemberArray BeamLoad{};
        MemberArray ImposedLoad{};
        EntryArray LateralLoad{};

        bool operator==(const FrameInputs&) const = default;
    };

    // What the document holds beside the frame, and whether the file gave it.
    struct Choices {
        ElasticSections Sections;
        bool SectionsInFile = false; // written back only when the file had them or they were set
        std::vector<LoadCombination> Combinations;
        bool CombinationsInFile = false;
        LateralMethod Method = LateralMethod::Portal;
        bool MethodInFile = false;

        bool operator==(const Choices&) const = default;
    };

    // All that an edit can change, and so all that undoing it puts back.
    struct Content {
        FrameInputs Frame;
        Choices Chosen;

        bool operator==(const Content&) const = default;
    };

    // The file the frame is in (empty while it never was) and the text last saved there or read
    // from it. Opening a file or starting a new frame replaces it; other edits keep it.
    struct FileState {
        std::string Path;
        std::string SavedText;
    };

    // One edit: its name, the document before and after it, and the file before and after it
    // when the edit replaced the frame with another. Steps with the same merge key that follow
    // each other may be taken as one (typing into one field).
    struct EditStep {
        std::string Name;
        std::string MergeKey;
        Content Before;
        Content After;
        std::optional<FileState> FileBefore;
        std::optional<FileState> FileAfter;
    };

    // The start-up frame with the default sections, never in a file.
    FrameDocument();

    FrameModel& Model() { return model_; }
    const FrameModel& Model() const { return model_; }

    // The sections of the elastic check: the file's, or the defaults. The reference stays valid
    // for the document's life.
    const ElasticSections& Sections() const { return chosen_.Sections; }
    void SetSections(const ElasticSections& sections);

    // The load combinations: the file's, or the EN 1990 preset. SetCombinations throws
    // CombinationError as CheckCombinations does, keeping the list before.
    const std::vector<LoadCombination>& Combinations() const { return chosen_.Combinations; }
    void SetCombinations(std::vector<LoadCombination> combinations);

    // The quick method for the lateral loads: the file's, or the portal method.
    LateralMethod ChosenLateralMethod() const { return chosen_.Method; }
    void SetLateralMethod(LateralMethod method);

    // The file's full path; empty while the frame was never in a file.
    const std::string& FilePath() const { return file_.Path; }

    // Takes the frame a file holds as the one edited, saved as it stands: one step, named
    // "Open " and the file's name.
    void Open(const FrameFileContent& content, std::string_view path);
    // Takes the start-up frame with the default sections and combinations, never in a file: one
    // step, "New frame".
    void New();
    // The frame file's text, the sections written when the file gave them or they were edited,
    // the combinations and the lateral method when the file gave them or they are not the
    // defaults, so that a frame that has none of them keeps its bytes.
    std::string FileText() const;
    // Takes the text last given by FileText as saved under path.
    void MarkSaved(std::string_view path, std::string text);

    // Changes that closing would lose: the frame differs from its file or, never in a file, from
    // the start-up frame.
    bool HasUnsavedChanges() const;

    // Called after every change made through the document and by editors after they changed
    // Model(), so that whoever shows the frame or its saved state can follow. Inside Edit, the
    // edit's changes are announced once, at its end.
    void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    void Changed() const;

    // Runs edit as one step: one change notice at its end, and the step recorded when the
    // document differs after it, also when edit fails part-way (what it wrote stays).
    void Edit(std::string name, const std::function<void()>& edit, std::string mergeKey = {});
    // The state now, and the step from before to now for an edit made over time, such as a
    // dialog that writes to the document as the user types; nothing when nothing changed.
    Content Snapshot() const;
    void Record(std::string name, const Content& before, std::string mergeKey = {});
    // Puts the document back to a state of a step, with its file when given; announced.
    void Restore(const Content& content, const std::optional<FileState>& file = std::nullopt);
    // Receives every step, for undo and redo.
    void SetEditRecorder(std::function<void(EditStep)> recorder) {
        recorder_ = std::move(recorder);
    }

private:
    void replace(std::string name, const FrameModel& frame, Choices chosen, std::string_view path);
    void record(EditStep step);

    FrameModel model_;
    Choices chosen_;
    FileState file_;
    std::function<void()> listener_;
    std::function<void(EditStep)> recorder_;
    int editDepth_ = 0; // inside Edit, notices wait for its end
    mutable bool changedInEdit_ = false;
};

} // namespace kestrum

#pragma once

#include "framefile/FrameFile.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrum {

// The frame the user edits: its model, its elastic sections, the file it was last opened from or
// saved to, and whether it has changed since. The program has one, and every window reads and
// writes the frame through it, so no window keeps a copy of its own.
class FrameDocument {
public:
    // The start-up frame with the default sections, never in a file.
    FrameDocument();

    FrameModel& Model() { return model_; }
    const FrameModel& Model() const { return model_; }

    // The sections of the elastic check: the file's, or the defaults. The reference stays valid
    // for the document's life.
    const ElasticSections& Sections() const { return sections_; }
    void SetSections(const ElasticSections& sections);

    // The load combinations: the file's, or the EN 1990 preset. SetCombinations throws
    // CombinationError as CheckCombinations does, keeping the list before.
    const std::vector<LoadCombination>& Combinations() const { return combinations_; }
    void SetCombinations(std::vector<LoadCombination> combinations);

    // The quick method for the lateral loads: the file's, or the portal method.
    LateralMethod ChosenLateralMethod() const { return lateralMethod_; }
    void SetLateralMethod(LateralMethod method);

    // The file's full path; empty while the frame was never in a file.
    const std::string& FilePath() const { return filePath_; }

    // Takes the frame a file holds as the one edited, saved as it stands.
    void Open(const FrameFileContent& content, std::string_view path);
    // Takes the start-up frame with the default sections, combinations and lateral method as the
    // one edited, never in a file.
    void New();
    // The frame file's text, the sections written when the file gave them or they were edited,
    // the combinations and the lateral method when the file gave them or they are not the
    // defaults, so that a frame that has none of them keeps its bytes.
    std::string FileText() const;
    // Takes the text last given by FileText as saved under path.
    void MarkSaved(std::string_view path, std::string text);

    // Changes that closing would lose: only a frame in a file has any, as a frame never saved
    // is a scratch frame the user closes at once.
    bool HasUnsavedChanges() const;

    // Called after every change made through the document and by editors after they changed
    // Model(), so that whoever shows the saved state can follow.
    void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    void Changed() const;

private:
    FrameModel model_;
    ElasticSections sections_;
    bool sectionsInFile_ = false; // written back only when the file had them or they were set
    std::vector<LoadCombination> combinations_;
    bool combinationsInFile_ = false;
    LateralMethod lateralMethod_ = LateralMethod::Portal;
    bool lateralMethodInFile_ = false;
    std::string filePath_;
    std::string savedText_;
    std::function<void()> listener_;
};

} // namespace kestrum

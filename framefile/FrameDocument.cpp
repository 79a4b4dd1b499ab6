/*
 * Keeps a frame model with its chosen sections, combinations and lateral method, and turns changes
 * to them into steps for the recorder. Edit and replace compare or pair snapshots taken before and
 * after a change, and Restore puts one back. The listener hears of changes through Changed, which
 * holds the news back while an Edit runs. Whether anything is unsaved is judged by text: what
 * FileText gives now against what was kept at the last open, new or save.
 */
#include "framefile/FrameDocument.h"

#include <cstddef>
#include <filesystem>

namespace kestrum {

namespace {

// Every input of the model, the fields before the results, is in the inputs undo puts back.
static_assert(sizeof(FrameDocument::FrameInputs) == offsetof(FrameModel, BeamMomentPos),
              "FrameInputs must hold every input of FrameModel");

// Values go in by position, so their order must follow the fields of FrameInputs; the size check
// above would not notice two swapped.
FrameDocument::FrameInputs InputsOf(const FrameModel& model) {
    return {model.AxisCount, model.StoreyCount, model.SpanLength, model.StoreyHeight,
            model.BeamLoad,  model.ImposedLoad, model.LateralLoad};
}

void SetInputs(FrameModel& model, const FrameDocument::FrameInputs& inputs) {
    model.AxisCount = inputs.AxisCount;
    model.StoreyCount = inputs.StoreyCount;
    model.SpanLength = inputs.SpanLength;
    model.StoreyHeight = inputs.StoreyHeight;
    model.BeamLoad = inputs.BeamLoad;
    model.ImposedLoad = inputs.ImposedLoad;
    model.LateralLoad = inputs.LateralLoad;
}

FrameDocument::Choices DefaultChoices() {
    FrameDocument::Choices choices;
    choices.Combinations = En1990Combinations();
    return choices;
}

} // namespace

FrameDocument::FrameDocument() : model_(StartupFrame()), chosen_(DefaultChoices()) {
    file_.SavedText = FileText();
}

// Records no step itself; within Edit, the snapshots taken there pick the change up.
void FrameDocument::SetSections(const ElasticSections& sections) {
    chosen_.Sections = sections;
    chosen_.SectionsInFile = true;
    Changed();
}

void FrameDocument::SetCombinations(std::vector<LoadCombination> combinations) {
    // Checked before the move, so that a throw leaves the old combinations in place.
    CheckCombinations(combinations);
    chosen_.Combinations = std::move(combinations);
    Changed();
}

void FrameDocument::SetLateralMethod(LateralMethod method) {
    chosen_.Method = method;
    Changed();
}

void FrameDocument::Open(const FrameFileContent& content, std::string_view path) {
    replace("Open " + std::filesystem::path(path).filename().string(), content.Frame,
            {content.Sections.value_or(ElasticSections{}), content.Sections.has_value(),
             content.Combinations.value_or(En1990Combinations()), content.Combinations.has_value(),
             content.Lateral.value_or(LateralMethod::Portal), content.Lateral.has_value()},
            path);
}

void FrameDocument::New() {
    replace("New frame", StartupFrame(), DefaultChoices(), {});
}

void FrameDocument::replace(std::string name, const FrameModel& frame, Choices chosen,
                            std::string_view path) {
    const Content before = Snapshot();
    FileState fileBefore = file_;
    model_ = frame;
    chosen_ = std::move(chosen);
    file_ = {std::string(path), {}};
    // Taken from the new model and choices, so it must follow both assignments; a frame just
    // opened then counts as unchanged.
    file_.SavedText = FileText();
    record({std::move(name), {}, before, Snapshot(), std::move(fileBefore), file_});
    Changed();
}

std::string FrameDocument::FileText() const {
    FrameFileContent content{model_, {}, {}, {}};
    if (chosen_.SectionsInFile)
        content.Sections = chosen_.Sections;
    // Portal is left out unless the file named it: changing to another method and back gives the
    // earlier text again.
    if (chosen_.MethodInFile || chosen_.Method != LateralMethod::Portal)
        content.Lateral = chosen_.Method;
    if (chosen_.CombinationsInFile || chosen_.Combinations != En1990Combinations())
        content.Combinations = chosen_.Combinations;
    return FrameFileText(content);
}

void FrameDocument::MarkSaved(std::string_view path, std::string text) {
    file_ = {std::string(path), std::move(text)};
    Changed();
}

bool FrameDocument::HasUnsavedChanges() const {
    return FileText() != file_.SavedText;
}

void FrameDocument::Changed() const {
    if (editDepth_ > 0)
        changedInEdit_ = true;
    else if (listener_)
        listener_();
}

void FrameDocument::Edit(std::string name, const std::function<void()>& edit,
                         std::string mergeKey) {
    // The inner name and merge key are dropped.
    if (editDepth_ > 0)
        return edit(); // part of the step around it
    const Content before = Snapshot();
    changedInEdit_ = false;
    editDepth_ = 1;
    // Recorded and announced however edit ends, since what it wrote before failing stays.
    const auto finish = [&] {
        // Back to 0 first, or the Changed below would only set the flag again.
        editDepth_ = 0;
        // The snapshot catches edits that wrote without calling Changed. A value set from 5 to 6
        // and back through a setter is announced, yet Record finds no difference and adds no step.
        const bool changed = changedInEdit_ || Snapshot() != before;
        Record(std::move(name), before, std::move(mergeKey));
        if (changed)
            Changed();
    };
    try {
        edit();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

FrameDocument::Content FrameDocument::Snapshot() const {
    return {InputsOf(model_), chosen_};
}

void FrameDocument::Record(std::string name, const Content& before, std::string mergeKey) {
    Content after = Snapshot();
    if (after != before)
        record({std::move(name), std::move(mergeKey), before, std::move(after), {}, {}});
}

void FrameDocument::Restore(const Content& content, const std::optional<FileState>& file) {
    SetInputs(model_, content.Frame);
    chosen_ = content.Chosen;
    // Steps from Record carry no file state, so the path and saved text stay, and undoing past a
    // save can show unsaved changes.
    if (file)
        file_ = *file;
    Changed();
}

void FrameDocument::record(EditStep step) {
    if (recorder_)
        recorder_(std::move(step));
}

} // namespace kestrum

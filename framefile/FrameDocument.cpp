#include "framefile/FrameDocument.h"

namespace kestrum {

FrameDocument::FrameDocument() : model_(StartupFrame()), combinations_(En1990Combinations()) {}

void FrameDocument::SetSections(const ElasticSections& sections) {
    sections_ = sections;
    sectionsInFile_ = true;
    Changed();
}

void FrameDocument::SetCombinations(std::vector<LoadCombination> combinations) {
    CheckCombinations(combinations);
    combinations_ = std::move(combinations);
    Changed();
}

void FrameDocument::SetLateralMethod(LateralMethod method) {
    lateralMethod_ = method;
    Changed();
}

void FrameDocument::Open(const FrameFileContent& content, std::string_view path) {
    model_ = content.Frame;
    sections_ = content.Sections.value_or(ElasticSections{});
    sectionsInFile_ = content.Sections.has_value();
    combinations_ = content.Combinations.value_or(En1990Combinations());
    combinationsInFile_ = content.Combinations.has_value();
    lateralMethod_ = content.Lateral.value_or(LateralMethod::Portal);
    lateralMethodInFile_ = content.Lateral.has_value();
    filePath_ = path;
    savedText_ = FileText();
    Changed();
}

void FrameDocument::New() {
    Open(FrameFileContent{StartupFrame(), {}, {}, {}}, "");
}

std::string FrameDocument::FileText() const {
    FrameFileContent content{model_, {}, {}, {}};
    if (sectionsInFile_)
        content.Sections = sections_;
    if (lateralMethodInFile_ || lateralMethod_ != LateralMethod::Portal)
        content.Lateral = lateralMethod_;
    if (combinationsInFile_ || combinations_ != En1990Combinations())
        content.Combinations = combinations_;
    return FrameFileText(content);
}

void FrameDocument::MarkSaved(std::string_view path, std::string text) {
    filePath_ = path;
    savedText_ = std::move(text);
    Changed();
}

bool FrameDocument::HasUnsavedChanges() const {
    return !filePath_.empty() && FileText() != savedText_;
}

void FrameDocument::Changed() const {
    if (listener_)
        listener_();
}

} // namespace kestrum

#include "framefile/FrameDocument.h"

namespace kestrum {

FrameDocument::FrameDocument() : model_(StartupFrame()) {}

void FrameDocument::SetSections(const ElasticSections& sections) {
    sections_ = sections;
    sectionsInFile_ = true;
    Changed();
}

void FrameDocument::Open(const FrameFileContent& content, std::string_view path) {
    model_ = content.Frame;
    sections_ = content.Sections.value_or(ElasticSections{});
    sectionsInFile_ = content.Sections.has_value();
    filePath_ = path;
    savedText_ = FileText();
    Changed();
}

std::string FrameDocument::FileText() const {
    return FrameFileText(model_, sectionsInFile_ ? std::optional(sections_) : std::nullopt);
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

#include "ui/FrameHistory.h"

#include <QUndoCommand>

namespace kestrum {

namespace {

// Enough for a long session; each step keeps two copies of the frame's inputs (some 20 KB).
constexpr int UndoLimit = 500;

class StepCommand : public QUndoCommand {
public:
    StepCommand(FrameDocument& document, FrameHistory& history, FrameDocument::EditStep step)
        : QUndoCommand(QString::fromStdString(step.Name)), document_(document), history_(history),
          step_(std::move(step)), id_(history.MergeId(step_.MergeKey)) {}

    int id() const override { return id_; }

    // Pushed after the edit was made: the first redo has nothing to do.
    void redo() override {
        if (std::exchange(pushed_, true))
            put(step_.After, step_.FileAfter);
    }
    void undo() override { put(step_.Before, step_.FileBefore); }

    // Steps typed into one field are one: from the first one's state before ("Space X 4") to the
    // last one's after ("→ 4.5"). Typed back to where it began, the step goes.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const StepCommand*>(other);
        step_.After = next->step_.After;
        const QString arrow = QStringLiteral(" \u2192 ");
        const QString from = text().section(arrow, 0, 0);
        const QString to = next->text().section(arrow, 1);
        setText(to.isEmpty() ? next->text() : from + arrow + to);
        setObsolete(step_.After == step_.Before);
        return true;
    }

private:
    void put(const FrameDocument::Content& content,
             const std::optional<FrameDocument::FileState>& file) {
        document_.Restore(content, file);
        emit history_.restored();
    }

    FrameDocument& document_;
    FrameHistory& history_;
    FrameDocument::EditStep step_;
    int id_;
    bool pushed_ = false;
};

} // namespace

FrameHistory::FrameHistory(FrameDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
    stack_.setUndoLimit(UndoLimit);
    document_.SetEditRecorder([this](FrameDocument::EditStep step) {
        stack_.push(new StepCommand(document_, *this, std::move(step)));
    });
}

FrameHistory::~FrameHistory() {
    document_.SetEditRecorder({});
}

int FrameHistory::MergeId(const std::string& mergeKey) {
    if (mergeKey.empty())
        return -1;
    const QString key = QString::fromStdString(mergeKey);
    const auto found = mergeIds_.constFind(key);
    if (found != mergeIds_.constEnd())
        return *found;
    const int id = static_cast<int>(mergeIds_.size()) + 1;
    mergeIds_.insert(key, id);
    return id;
}

} // namespace kestrum

#pragma once

#include "framefile/FrameDocument.h"

#include <QHash>
#include <QObject>
#include <QUndoStack>

namespace kestrum {

// The frame's undo and redo: every step the document records becomes a command of Qt's undo
// stack, which undoes and redoes it by putting the document back to the step's states.
class FrameHistory : public QObject {
    Q_OBJECT
public:
    explicit FrameHistory(FrameDocument& document, QObject* parent = nullptr);
    ~FrameHistory() override;

    QUndoStack& Stack() { return stack_; }

    // The number that marks steps of one merge key as mergeable; -1 for none.
    int MergeId(const std::string& mergeKey);

signals:
    // After an undo or a redo put the document back: whoever shows its inputs refreshes them.
    void restored();

private:
    FrameDocument& document_;
    QUndoStack stack_;
    QHash<QString, int> mergeIds_;
};

} // namespace kestrum

/*
 * Checks a number box with up and down buttons by sending it mouse and key events and counting its
 * signals. The text in the line edit is the box's state: value() reads it without clamping,
 * setValue() clamps and writes, and changed fires when the text changes. Steps read the value, add
 * or take 1 and write it back the same way; leaving the box emits exited and writes the value
 * back. init() builds a fresh box for each test and data row, and spies are attached after the
 * start text is set, so that it is not counted.
 */
#include "widgets/SpinEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <climits>

using namespace kestrum;

// Every test starts from a shown, active window holding the box, locked with limits 2..20 and
// the value 4, and a second control to move the focus to.
class SpinEditTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valueReadsTheTextUnclamped_data();
    void valueReadsTheTextUnclamped();
    void setValueClampsAndWritesOnlyADifferentText_data();
    void setValueClampsAndWritesOnlyADifferentText();
    void newLimitsLeaveTheText();
    void stepsWriteThroughSetValue_data();
    void stepsWriteThroughSetValue();
    void buttonsRepeatAfter400msThenEvery100ms();
    void aModalWindowStopsTheRepeat();
    void lockedEditorRefusesWhatAnOpenOneAccepts_data();
    void lockedEditorRefusesWhatAnOpenOneAccepts();
    void lockedContextMenuOffersNoCutOrPaste();
    void deleteRemovesACharacter();
    void leavingTheBoxWritesTheValueBack_data();
    void leavingTheBoxWritesTheValueBack();
    void noExitWhenTheWindowLosesActivationOrAPopupOpens();
    void designerPropertiesReachTheSetters();

private:
    // window_ is the parent of the other two, and Qt deletes children with their parent, so
    // cleanup() deletes window_ alone.
    QWidget* window_ = nullptr;
    SpinEdit* spin_ = nullptr;
    QLineEdit* other_ = nullptr;
};

void SpinEditTest::init() {
    window_ = new QWidget;
    spin_ = new SpinEdit(window_);
    spin_->setMinValue(2);
    spin_->setMaxValue(20);
    spin_->setValue(4);
    spin_->setEditorEnabled(false);
    other_ = new QLineEdit(window_);
    other_->move(0, 40);
    window_->show();
    // Keyboard focus depends on an active window. A QVERIFY that fails in init() makes Qt Test
    // skip the test function it was preparing.
    QVERIFY(QTest::qWaitForWindowActive(window_));
    spin_->setFocus();
    QVERIFY(spin_->lineEdit()->hasFocus());
}

void SpinEditTest::cleanup() {
    delete window_;
}

void SpinEditTest::valueReadsTheTextUnclamped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("inside the limits") << "4" << 4;
    QTest::newRow("below the minimum") << "0" << 0;
    QTest::newRow("above the maximum") << "99" << 99;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("int maximum") << "2147483647" << INT_MAX;
    QTest::newRow("int minimum") << "-2147483648" << INT_MIN;
    // From this row on the text is not wholly an int and reads as the minimum, here 2. 2147483648,
    // one more than INT_MAX, counts as such a text and does not wrap to a negative number.
    QTest::newRow("empty gives the minimum") << "" << 2;
    QTest::newRow("sign alone") << "-" << 2;
    QTest::newRow("two signs") << "+-1" << 2;
    QTest::newRow("leading space") << " 4" << 2;
    QTest::newRow("letters") << "4a" << 2;
    QTest::newRow("beyond int") << "2147483648" << 2;
}

void SpinEditTest::valueReadsTheTextUnclamped() {
    QFETCH(QString, text);
    QFETCH(int, value);
    // Goes straight to the line edit, past setValue() and its clamping; that is how 99 gets into a
    // box limited to 20.
    spin_->lineEdit()->setText(text);
    QCOMPARE(spin_->value(), value);
}

void SpinEditTest::setValueClampsAndWritesOnlyADifferentText_data() {
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");
    QTest::newRow("inside the limits") << 2 << 20 << "4" << 7 << "7" << 1;
    QTest::newRow("above the maximum") << 2 << 20 << "4" << 25 << "20" << 1;
    QTest::newRow("below the minimum") << 2 << 20 << "4" << -3 << "2" << 1;
    // Equal limits switch clamping off, so 150 passes although both limits are 0.
    QTest::newRow("equal limits do not clamp") << 0 << 0 << "4" << 150 << "150" << 1;
    // With 20 as minimum and 2 as maximum, 10 breaks both limits; the result 20 means that the
    // minimum wins.
    QTest::newRow("minimum above maximum") << 20 << 2 << "4" << 10 << "20" << 1;
    QTest::newRow("the same text") << 2 << 20 << "4" << 4 << "4" << 0;
    QTest::newRow("clamped onto the same text") << 2 << 20 << "20" << 99 << "20" << 0;
    // Texts are compared, not numbers: 007 already has the value 7 but is still rewritten.
    QTest::newRow("leading zeros rewritten") << 2 << 20 << "007" << 7 << "7" << 1;
}

void SpinEditTest::setValueClampsAndWritesOnlyADifferentText() {
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, start);
    QFETCH(int, written);
    QFETCH(QString, text);
    QFETCH(int, changes);
    spin_->setMinValue(minValue);
    spin_->setMaxValue(maxValue);
    spin_->lineEdit()->setText(start);
    QSignalSpy changed(spin_, &SpinEdit::changed);
    spin_->setValue(written);
    QCOMPARE(spin_->text(), text);
    QCOMPARE(changed.count(), changes);
}

void SpinEditTest::newLimitsLeaveTheText() {
    spin_->setMaxValue(99);
    spin_->setValue(30);
    QSignalSpy changed(spin_, &SpinEdit::changed);
    // Now 30 lies above the maximum, and the next line puts the minimum above the maximum as well.
    // Neither setter may rewrite the text; limits take effect at the next setValue().
    spin_->setMaxValue(20);
    spin_->setMinValue(25);
    QCOMPARE(spin_->text(), QStringLiteral("30"));
    QCOMPARE(spin_->value(), 30);
    QCOMPARE(changed.count(), 0);
}

void SpinEditTest::stepsWriteThroughSetValue_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");
    QTest::newRow("up button") << "4"
                               << "upButton"
                               << "5" << 1;
    QTest::newRow("down button") << "4"
                                 << "downButton"
                                 << "3" << 1;
    QTest::newRow("Up key") << "4"
                            << "Up"
                            << "5" << 1;
    QTest::newRow("Down key") << "4"
                              << "Down"
                              << "3" << 1;
    QTest::newRow("up button at the maximum") << "20"
                                              << "upButton"
                                              << "20" << 0;
    QTest::newRow("Up key at the maximum") << "20"
                                           << "Up"
                                           << "20" << 0;
    QTest::newRow("down button at the minimum") << "2"
                                                << "downButton"
                                                << "2" << 0;
    QTest::newRow("up from an empty text") << ""
                                           << "Up"
                                           << "3" << 1;
    // 0 + 1 = 1 is still below the minimum, so the write gives 2.
    QTest::newRow("up from below the minimum") << "0"
                                               << "upButton"
                                               << "2" << 1;
    QTest::newRow("down from above the maximum") << "30"
                                                 << "Down"
                                                 << "20" << 1;
}

void SpinEditTest::stepsWriteThroughSetValue() {
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(int, changes);
    spin_->lineEdit()->setText(start);
    QSignalSpy changed(spin_, &SpinEdit::changed);
    // Button actions are the buttons' object names. Up and Down match no button, so findChild
    // gives null and the key branch runs.
    if (auto* button = spin_->findChild<QToolButton*>(action))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::keyClick(spin_->lineEdit(), action == "Up" ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(spin_->text(), text);
    QCOMPARE(changed.count(), changes);
}

void SpinEditTest::buttonsRepeatAfter400msThenEvery100ms() {
    for (const char* name : {"upButton", "downButton"}) {
        const auto* button = spin_->findChild<QToolButton*>(name);
        QVERIFY(button);
        QVERIFY(button->autoRepeat());
        QCOMPARE(button->autoRepeatDelay(), 400);
        QCOMPARE(button->autoRepeatInterval(), 100);
    }
}

// A step that opens a modal window (an error box) must not go on stepping behind it: the mouse
// release goes to the modal window, not to the button.
void SpinEditTest::aModalWindowStopsTheRepeat() {
    // From 4 there are 16 steps up to 20, so the maximum cannot be what ends the stepping in the
    // time this test takes.
    spin_->setMinValue(0);
    spin_->setMaxValue(20);
    spin_->setValue(4);
    auto* up = spin_->findChild<QToolButton*>("upButton");
    int steps = 0;
    connect(spin_, &SpinEdit::changed, this, [&] {
        // changed fires inside the step, so the box opens while the step is still running. The
        // guard keeps a second step from opening another box, while steps still counts it.
        if (++steps > 1)
            return;
        QDialog box(window_);
        // exec() blocks in its own event loop until this closes the box. 800 ms leaves room for
        // the 400 ms delay and several 100 ms repeats, so a button that went on stepping would
        // raise steps above 1.
        QTimer::singleShot(800, &box, &QDialog::accept);
        box.exec();
    });
    QTest::mousePress(up, Qt::LeftButton); // held: the first step comes with the repeat
    QTRY_VERIFY_WITH_TIMEOUT(steps > 0, 2000);
    // Time for about three more repeats after the box has closed. No mouse release is sent in this
    // test, so isDown() below is false only if the button was let go because of the modal window.
    QTest::qWait(300);
    QCOMPARE(steps, 1);
    QVERIFY(!up->isDown());
    QCOMPARE(spin_->text(), QString("5"));
}

// Each key is first shown to do nothing in the locked box, then to change the text of an open
// one, so a row cannot pass merely because the key does nothing anywhere.
void SpinEditTest::lockedEditorRefusesWhatAnOpenOneAccepts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("digit") << int(Qt::Key_5) << int(Qt::NoModifier);
    QTest::newRow("shifted letter") << int(Qt::Key_A) << int(Qt::ShiftModifier);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
}

void SpinEditTest::lockedEditorRefusesWhatAnOpenOneAccepts() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Gives the paste rows something to insert, and differs from the selected 2 so that a cut
    // which reached the clipboard would show.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    spin_->lineEdit()->setText(QStringLiteral("12"));
    QSignalSpy changed(spin_, &SpinEdit::changed);

    // Selects the last character, the 2 of 12, so that cutting and deleting have something to
    // take.
    spin_->lineEdit()->end(false);
    spin_->lineEdit()->cursorBackward(true);
    QTest::keyClick(spin_->lineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(spin_->text(), QStringLiteral("12"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("7"));

    // The same selection and key in an open box: a typed 5 gives 15, a paste 17, and Backspace or
    // a cut 1.
    spin_->setEditorEnabled(true);
    spin_->lineEdit()->end(false);
    spin_->lineEdit()->cursorBackward(true);
    QTest::keyClick(spin_->lineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(spin_->text() != QStringLiteral("12"));
    QCOMPARE(changed.count(), 1);
}

void SpinEditTest::lockedContextMenuOffersNoCutOrPaste() {
    // With a text to paste and a selection to cut, an unlocked line edit would enable both
    // actions, so finding them disabled is due to the lock.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    spin_->lineEdit()->selectAll();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            spin_->lineEdit()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(spin_->lineEdit(), &event);
    auto* menu = spin_->lineEdit()->findChild<QMenu*>();
    QVERIFY(menu);
    for (const QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == "edit-cut" || name == "edit-paste" || action->menu())
            QVERIFY2(!action->isEnabled(), qPrintable(name));
        // Copy changes nothing, and Delete is allowed in a locked box by key as well.
        if (name == "edit-copy" || name == "edit-delete")
            QVERIFY2(action->isEnabled(), qPrintable(name));
    }
    menu->close();
}

void SpinEditTest::deleteRemovesACharacter() {
    spin_->lineEdit()->setText(QStringLiteral("12"));
    spin_->lineEdit()->home(false);
    QSignalSpy changed(spin_, &SpinEdit::changed);
    // The box is locked by init(), yet Delete works: without a selection it takes the character
    // after the cursor, the 1 of 12.
    QTest::keyClick(spin_->lineEdit(), Qt::Key_Delete);
    QCOMPARE(spin_->text(), QStringLiteral("2"));
    QCOMPARE(changed.count(), 1);
}

// The window's own exit handler writes the value back as well; the second write must find the
// text already right and add nothing.
void SpinEditTest::leavingTheBoxWritesTheValueBack_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("deleteAll");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");
    QTest::newRow("emptied") << "4" << true << ""
                             << "2" << 2;
    // 10 loses its 1; the 0 left is below the minimum, so leaving writes 2, the second change.
    QTest::newRow("cut down below the minimum") << "10" << false << "0"
                                                << "2" << 2;
    // The 2 left is already the text setValue() would write, so only the Delete counts.
    QTest::newRow("cut down inside the limits") << "12" << false << "2"
                                                << "2" << 1;
}

void SpinEditTest::leavingTheBoxWritesTheValueBack() {
    QFETCH(QString, start);
    QFETCH(bool, deleteAll);
    QFETCH(QString, left);
    QFETCH(QString, text);
    QFETCH(int, changes);
    spin_->lineEdit()->setText(start);
    QStringList textsOnExit;
    // Plays the window's exit handler. It must still see the text as the user left it, so exited
    // has to be emitted before the box writes anything back.
    connect(spin_, &SpinEdit::exited, spin_, [&] {
        textsOnExit << spin_->text();
        spin_->setValue(spin_->value());
    });
    QSignalSpy changed(spin_, &SpinEdit::changed);
    QSignalSpy exited(spin_, &SpinEdit::exited);

    if (deleteAll)
        spin_->lineEdit()->selectAll();
    else
        spin_->lineEdit()->home(false);
    QTest::keyClick(spin_->lineEdit(), Qt::Key_Delete);
    QCOMPARE(spin_->text(), left);
    QCOMPARE(exited.count(), 0);

    QTest::keyClick(spin_->lineEdit(), Qt::Key_Tab);
    QVERIFY(other_->hasFocus());
    QCOMPARE(exited.count(), 1);
    QCOMPARE(textsOnExit, QStringList{left});
    QCOMPARE(spin_->text(), text);
    QCOMPARE(changed.count(), changes);
}

void SpinEditTest::noExitWhenTheWindowLosesActivationOrAPopupOpens() {
    // The box is emptied so that any exit would show: the write-back would turn the empty text
    // into 2.
    spin_->lineEdit()->selectAll();
    QTest::keyClick(spin_->lineEdit(), Qt::Key_Delete);
    QSignalSpy exited(spin_, &SpinEdit::exited);

    QWidget second;
    second.show();
    second.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&second));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QVERIFY(spin_->lineEdit()->hasFocus());

    // A popup takes the keyboard while it is open, which the line edit sees as losing focus though
    // the user has not left the box.
    QMenu popup;
    popup.addAction(QStringLiteral("item"));
    popup.popup(spin_->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    popup.close();

    QCOMPARE(exited.count(), 0);
    QCOMPARE(spin_->text(), QString());
}

// What uic writes for a promoted box whose properties were added in Designer.
void SpinEditTest::designerPropertiesReachTheSetters() {
    SpinEdit box;
    // setProperty() returns true only for a property declared in the class. An undeclared name
    // would be stored as a dynamic property and still read back correctly below, so the return
    // value is what tells the two apart.
    QVERIFY(box.setProperty("minValue", 2));
    QVERIFY(box.setProperty("maxValue", 99));
    QVERIFY(box.setProperty("value", 4));
    QVERIFY(box.setProperty("editorEnabled", false));
    QCOMPARE(box.text(), QStringLiteral("4"));
    QCOMPARE(box.property("minValue").toInt(), 2);
    QCOMPARE(box.property("maxValue").toInt(), 99);
    QCOMPARE(box.property("value").toInt(), 4);
    QCOMPARE(box.property("editorEnabled").toBool(), false);
}

QTEST_MAIN(SpinEditTest)
#include "SpinEditTest.moc"

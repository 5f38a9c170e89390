// The window on a desktop: a file named at start or dropped, the path display, held
// steppers, the save dialog's suggestion, and the keyboard.

#include <memory>

#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/form1.h"
#include "app/preview_area.h"
#include "app/typed_number.h"
#include "fake_dialogs.h"
#include "form_controls.h"
#include "form_inputs.h"
#include "support/ilda_bytes.h"

using orbivane::Form1;
using orbivane::testing::Caption;
using orbivane::testing::Click;
using orbivane::testing::FakeDialogs;
using orbivane::testing::Find;
using orbivane::testing::IldaBytes;
using orbivane::testing::InputPathCaption;
using orbivane::testing::IsEnabled;
using orbivane::testing::Type;

namespace {

// Two frames of two points each, the second drawn with one line.
IldaBytes TwoFrames()
{
    // Both headers name the same total of two, with the frames numbered 0 and 1, and each frame
    // holds two points. The tests that open this file expect "2" in Label9, so adding a frame here
    // would change many expected texts below.
    IldaBytes file;
    file.Header(0, 2, 0, 2).Point3D(0x10, 0x20, 0x00).Point3D(0xF0, 0x30, 0x10);
    file.Header(0, 2, 1, 2).Point3D(0x40, 0x40, 0x00).Point3D(0xC0, 0xC0, 0x40);
    return file.EndSection();
}

// Format 2 in an ILDA header marks a colour palette, here with a single entry of three bytes. The
// file is therefore readable ILDA data but holds no frame to show, which is what brings up the
// colour table message.
IldaBytes ColourTable()
{
    IldaBytes table;
    table.Header(2, 1, 0, 1).Bytes({255, 0, 0});
    return table;
}

// The kinds of payload a drag can carry in the drop test. The data rows name the kind and the test
// builds the QMimeData from it, since QMimeData cannot be copied into a data table.
enum class Drag { OneFile, TwoFiles, Folder, RemoteFile, TextOnly };

}  // namespace

// Needed before the first addColumn<Drag>, and at global scope, since the macro specialises a
// template of Qt. The unnamed namespace is closed above for that reason.
Q_DECLARE_METATYPE(Drag)

class Form1DesktopTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each data row and cleanup after it, so each row starts with a
    // fresh window. The _data functions run before init: they may use folder_, but not form_ or
    // dialogs_.
    void init();
    void cleanup();

    void fileNamedAtStartOpensAsIfChosen_data();
    void fileNamedAtStartOpensAsIfChosen();
    void aMessageAtStartOpensOverTheWindow();
    void dropOfOneLocalFileOpensIt_data();
    void dropOfOneLocalFileOpensIt();
    void dropIsTakenOnlyAsACopy_data();
    void dropIsTakenOnlyAsACopy();
    void dropDuringALoadIsRefused();
    void longPathIsElidedInTheMiddle();
    void heldStepperRepeatsUpToItsLimit_data();
    void heldStepperRepeatsUpToItsLimit();
    void heldStepperSpeedsUp_data();
    void heldStepperSpeedsUp();
    void saveDialogSuggestsANameBesideTheInput_data();
    void saveDialogSuggestsANameBesideTheInput();
    void saveDialogStartsInTheFolderOfTheLastSave();
    void returnClicksTheFocusedButton_data();
    void returnClicksTheFocusedButton();
    void shortcutsActOnlyWhileTheirCommandCan_data();
    void shortcutsActOnlyWhileTheirCommandCan();
    void escapeStopsARunningPreview();
    void focusIsOnPreviewWhenItEnds_data();
    void focusIsOnPreviewWhenItEnds();
    void secondClickOfADoubleClickDoesNotStop_data();
    void secondClickOfADoubleClickDoesNotStop();

private:
    QString WriteInput(const QString& name, const IldaBytes& bytes);
    void Open(const QString& path);
    bool Drop(const QMimeData& data, Qt::DropActions actions = Qt::CopyAction);
    QString ShownPath() const;
    QString RunPreviewWithClickAt(const QString& progress, int doubleClickInterval);

    // One folder serves the whole run, because Qt Test uses a single object for all tests. Files
    // written by one row are still there for the next, so a test that relies on a file being
    // absent, such as "missing.ild" or "mine", needs a name that no other test writes.
    QTemporaryDir folder_;
    std::unique_ptr<FakeDialogs> dialogs_;
    // Declared after dialogs_, so that it is also destroyed first if cleanup has not run; the
    // window is built on a reference to the fake dialogs.
    std::unique_ptr<Form1> form_;
    int programEnds_ = 0;
    // The action the last Drop ended with. It tells something about the window's choice just when
    // that drop was taken.
    Qt::DropAction lastDropAction_ = Qt::IgnoreAction;
};

void Form1DesktopTest::init()
{
    // The fake dialogs must exist before the window, which takes them by reference.
    dialogs_ = std::make_unique<FakeDialogs>();
    form_ = std::make_unique<Form1>(*dialogs_);
    form_->setPaced(false);
    programEnds_ = 0;
    // Replaces the end of the program by a counter, so that Ctrl+Q can be tested without ending
    // the test run.
    form_->setProgramEnd([this] { ++programEnds_; });
    form_->show();
    form_->activateWindow();
    // Focus and shortcuts depend on the window being active, and activation comes from the window
    // system some time after show. Without this wait the keyboard tests could send their keys too
    // early.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void Form1DesktopTest::cleanup()
{
    // The window goes first, while the dialogs it refers to are still alive.
    form_.reset();
    dialogs_.reset();
}

QString Form1DesktopTest::WriteInput(const QString& name, const IldaBytes& bytes)
{
    return orbivane::testing::WriteInput(folder_, name, bytes);
}

void Form1DesktopTest::Open(const QString& path)
{
    orbivane::testing::OpenThroughDialog(*dialogs_, *form_, path);
}

// Drags the data onto the window and drops it; true when both were taken. The load that a
// drop starts waits for the event loop, which runs here.
bool Form1DesktopTest::Drop(const QMimeData& data, Qt::DropActions actions)
{
    const QPoint centre = form_->rect().center();
    // The events are sent straight to the window, so no drag of the window system takes part. The
    // drop is sent even after a refused enter, which a real drag would not do; the two answers are
    // joined in the result.
    QDragEnterEvent enter(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &enter);
    QDropEvent drop(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &drop);
    // A drop that was taken has its file loaded by the time this returns, so callers can compare
    // the window's state at once.
    QCoreApplication::processEvents();
    lastDropAction_ = drop.dropAction();
    // An enter event accepted with a move or a link as its action counts as not taken, even though
    // the window accepted it.
    return enter.isAccepted() && drop.isAccepted() && enter.dropAction() == Qt::CopyAction;
}

QString Form1DesktopTest::ShownPath() const
{
    // Read from the settings, not from the label, whose text may be shortened. Tests that want
    // what the user sees read Label1 instead.
    return QString::fromStdString(form_->state().settings.InputPath);
}

void Form1DesktopTest::fileNamedAtStartOpensAsIfChosen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("frames");
    // An empty message means that the file must open. Otherwise it is the start of the one message
    // expected, so the missing file's row can stop right after the path and leave the rest of the
    // text open.
    QTest::addColumn<QString>("message");
    QTest::newRow("good file") << "two.ild" << false << "2"
                               << "";
    QTest::newRow("name relative to the working folder") << "two.ild" << true << "2"
                                                         << "";
    QTest::newRow("colour table") << "table.ild" << false << ""
                                  << "Das scheint eine ILDA Farbtabelle zu sein!";
    QTest::newRow("missing file") << "missing.ild" << false << ""
                                  << "Cannot load \"" + folder_.filePath("missing.ild");
}

void Form1DesktopTest::fileNamedAtStartOpensAsIfChosen()
{
    QFETCH(QString, name);
    QFETCH(bool, relative);
    QFETCH(QString, frames);
    QFETCH(QString, message);
    WriteInput("two.ild", TwoFrames());
    WriteInput("table.ild", ColourTable());
    const QString before = QDir::currentPath();
    // The working folder is the test's own for the duration of the call alone and is put back
    // before the event loop runs. A relative "two.ild" must therefore be resolved inside
    // openAtStart; resolved later, at the load, it would be looked for in the wrong folder.
    QVERIFY(QDir::setCurrent(folder_.path()));
    form_->openAtStart(relative ? name : folder_.filePath(name));
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(Caption(*form_, "Label9"), "");  // not before the event loop runs
    QCoreApplication::processEvents();
    QCOMPARE(Caption(*form_, "Label9"), frames);
    // The fake notes a filter for each file dialog, open or save, so an empty list shows that the
    // file was opened without asking.
    QVERIFY(dialogs_->filters.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(dialogs_->messages.isEmpty());
        QCOMPARE(ShownPath(), folder_.filePath(name));
        QVERIFY(IsEnabled(*form_, "cmdSave"));
    } else {
        QCOMPARE(dialogs_->messages.size(), 1);
        QVERIFY2(dialogs_->messages.first().first.startsWith(message),
            qPrintable(dialogs_->messages.first().first));
        QCOMPARE(Caption(*form_, "Label1"), "File not selected");
        QVERIFY(!IsEnabled(*form_, "cmdSave"));
    }
    // Whether the file was opened or refused, the button for choosing another is usable
    // afterwards.
    QVERIFY(IsEnabled(*form_, "cmdOpen"));
}

// As the program starts: the window is shown, and the file named opened at once. The message
// about a refused file waits until the window is on the screen, to open over it; here the
// window is held off the screen at first, as a window that the system has not placed yet.
void Form1DesktopTest::aMessageAtStartOpensOverTheWindow()
{
    WriteInput("table.ild", ColourTable());
    // A second window, since the one from init is already on the screen. Both use the same fake
    // dialogs, which have no messages yet in this row.
    Form1 starting(*dialogs_);
    starting.setAttribute(Qt::WA_DontShowOnScreen);
    starting.show();
    starting.openAtStart(folder_.filePath("table.ild"));
    // Several turns, so that the load and whatever it queues in turn have had the chance to run. A
    // message shown without regard to the window would appear within them.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(dialogs_->messages.isEmpty());
    // The attribute takes effect when a window is shown, so it is hidden, changed and shown again.
    starting.hide();
    starting.setAttribute(Qt::WA_DontShowOnScreen, false);
    starting.show();
    // The window system reports the window as shown at a time of its own, so the message is waited
    // for and not expected after a fixed number of turns.
    QTRY_COMPARE(dialogs_->messages.size(), 1);
    QVERIFY(dialogs_->messagesOverShownWindow.first());
    QCOMPARE(dialogs_->messages.first().first, "Das scheint eine ILDA Farbtabelle zu sein!");
}

void Form1DesktopTest::dropOfOneLocalFileOpensIt_data()
{
    QTest::addColumn<Drag>("drag");
    QTest::addColumn<bool>("taken");
    QTest::newRow("one local file") << Drag::OneFile << true;
    QTest::newRow("two local files") << Drag::TwoFiles << false;
    QTest::newRow("a folder") << Drag::Folder << false;
    QTest::newRow("a remote file") << Drag::RemoteFile << false;
    // The text of this row is the path of a good file, so a refusal shows that the window goes by
    // the URLs of the drag and not by its text.
    QTest::newRow("text") << Drag::TextOnly << false;
}

void Form1DesktopTest::dropOfOneLocalFileOpensIt()
{
    QFETCH(Drag, drag);
    QFETCH(bool, taken);
    // Written for all the rows, so that a refusal comes from the kind of drag and not from a file
    // that is missing.
    const QString path = WriteInput("two.ild", TwoFrames());
    const QUrl file = QUrl::fromLocalFile(path);
    // The events hold a pointer to this object, so it has to outlive the call to Drop.
    QMimeData data;
    switch (drag) {
    case Drag::OneFile:
        data.setUrls({file});
        break;
    case Drag::TwoFiles:
        data.setUrls({file, QUrl::fromLocalFile(WriteInput("other.ild", TwoFrames()))});
        break;
    case Drag::Folder:
        data.setUrls({QUrl::fromLocalFile(folder_.path())});
        break;
    case Drag::RemoteFile:
        data.setUrls({QUrl("https://example.org/two.ild")});
        break;
    case Drag::TextOnly:
        data.setText(path);
        break;
    }
    QCOMPARE(Drop(data), taken);
    QCOMPARE(InputPathCaption(*form_), taken ? path : "File not selected");
    QCOMPARE(Caption(*form_, "Label9"), taken ? "2" : "");
    // A refused drop is silent: the window keeps its initial state and opens neither a dialog nor
    // a message.
    QVERIFY(dialogs_->filters.isEmpty());
    QVERIFY(dialogs_->messages.isEmpty());
}

// A file is taken only as a copy, so that no source deletes it as moved.
void Form1DesktopTest::dropIsTakenOnlyAsACopy_data()
{
    QTest::addColumn<Qt::DropActions>("actions");
    QTest::addColumn<bool>("taken");
    // With both actions on offer the window has to settle on the copy itself; accepting whatever
    // is proposed could make it a move.
    QTest::newRow("copy or move") << (Qt::CopyAction | Qt::MoveAction) << true;
    QTest::newRow("move alone") << Qt::DropActions(Qt::MoveAction) << false;
    QTest::newRow("link alone") << Qt::DropActions(Qt::LinkAction) << false;
}

void Form1DesktopTest::dropIsTakenOnlyAsACopy()
{
    QFETCH(Qt::DropActions, actions);
    QFETCH(bool, taken);
    const QString path = WriteInput("two.ild", TwoFrames());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QCOMPARE(Drop(data, actions), taken);
    // After a refusal the event's action says nothing about the window, so it is compared for
    // taken drops alone.
    if (taken)
        QCOMPARE(lastDropAction_, Qt::CopyAction);
    QCOMPARE(InputPathCaption(*form_), taken ? path : "File not selected");
    QVERIFY(QFile::exists(path));
}

// The drop comes in the load's own event pump, while "..." takes no clicks.
void Form1DesktopTest::dropDuringALoadIsRefused()
{
    const QString first = WriteInput("first.ild", TwoFrames());
    QMimeData second;
    second.setUrls({QUrl::fromLocalFile(WriteInput("second.ild", TwoFrames()))});
    bool dropped = false;
    // Starts with the value that fails, so the test cannot pass on a drop that never happened.
    bool taken = true;
    QTimer inPump;
    connect(&inPump, &QTimer::timeout, this, [&] {
        // A timer of zero fires whenever events are processed, before the load too. The disabled
        // "..." button is the sign that the load is under way, and until then the timer does
        // nothing.
        if (dropped || IsEnabled(*form_, "cmdOpen"))
            return;
        // Set before the drop, because Drop processes events itself and the timer would fire again
        // inside it and drop a second time.
        dropped = true;
        taken = Drop(second);
    });
    inPump.start(0);
    Open(first);
    inPump.stop();
    // A load wrongly queued by the refused drop would run here and replace the path, which the
    // comparison with the first file would then show.
    QCoreApplication::processEvents();
    QVERIFY(dropped);
    QVERIFY(!taken);
    QCOMPARE(ShownPath(), first);
    QVERIFY(IsEnabled(*form_, "cmdOpen"));
}

void Form1DesktopTest::longPathIsElidedInTheMiddle()
{
    // Three long folder names make the path too long for the label on any system, however short
    // the temporary folder's own path is.
    const QString deep = folder_.filePath(
        "a-folder-with-a-rather-long-name/and-another-one-below-it/and-a-third-for-good-measure");
    QVERIFY(QDir().mkpath(deep));
    const QString path = deep + "/the-file-at-the-end.ild";
    TwoFrames().WriteTo(path.toStdString());
    Open(path);
    const auto* label = Find<QLabel>(*form_, "Label1");
    QCOMPARE(ShownPath(), path);
    QCOMPARE(label->toolTip(), path);
    const QString shown = label->text();
    QVERIFY2(shown != path && shown.contains(QChar(0x2026)), qPrintable(shown));
    // The start of the path survives: under "/tmp/abc", for example, the first five characters are
    // "/tmp/". Together with the file name kept at the end, this puts the ellipsis in the middle.
    QVERIFY2(shown.startsWith(folder_.path().left(5)), qPrintable(shown));
    QVERIFY2(shown.endsWith("/the-file-at-the-end.ild"), qPrintable(shown));
    // Two lines at most, within the box.
    const QFontMetrics metrics(label->font());
    // Measures the text as the label wraps it. With a line spacing of 17, the height must be more
    // than 17 and at most 34: the path uses its second line before it gives up characters, and
    // needs no third.
    const QRect needed = metrics.boundingRect(
        QRect(QPoint(), label->contentsRect().size()), Qt::TextWordWrap, shown);
    QVERIFY(needed.width() <= label->contentsRect().width());
    QVERIFY(needed.height() <= 2 * metrics.lineSpacing());
    QVERIFY(needed.height() > metrics.lineSpacing());

    // A short path that fits is shown whole; its folder is made near the root, since the
    // test's own folder may already be too deep to fit.
    QTemporaryDir shortFolder(QStringLiteral("/tmp/o-XXXXXX"));
    // The template gives a folder path of 13 characters, and "/near.ild" brings it to 22. Opened
    // after the long path, it also shows that the label and its tooltip follow the new file.
    QVERIFY(shortFolder.isValid());
    const QString near = orbivane::testing::WriteInput(shortFolder, "near.ild", TwoFrames());
    Open(near);
    QCOMPARE(label->text(), near);
    QCOMPARE(label->toolTip(), near);
}

void Form1DesktopTest::heldStepperRepeatsUpToItsLimit_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("limit");
    // Each row starts three steps from its limit: the frames move by 10, so 970 takes 3 clicks to
    // 1000, and the revolutions by 1, so 252 takes 3 to 255.
    QTest::newRow("frames +") << "Command1_0"
                              << "Label4" << 970 << 1000;
    QTest::newRow("frames __") << "Command1_1"
                               << "Label4" << 40 << 10;
    QTest::newRow("revolutions +") << "Command4_0"
                                   << "Label13" << 252 << 255;
    QTest::newRow("revolutions __") << "Command4_1"
                                    << "Label13" << 4 << 1;
}

// Held with the program's delays it would take half a second to begin; the test shortens
// them once it has seen that they are a spin box's.
void Form1DesktopTest::heldStepperRepeatsUpToItsLimit()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(int, start);
    QFETCH(int, limit);
    auto* stepper = Find<QPushButton>(*form_, button);
    QVERIFY(stepper->autoRepeat());
    const QStyle* style = stepper->style();
    // Compared before the delays are shortened below, and against the style and not fixed numbers,
    // since these times differ from one style to another.
    QCOMPARE(stepper->autoRepeatDelay(),
        style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, stepper));
    QCOMPARE(stepper->autoRepeatInterval(),
        style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, stepper));

    stepper->setAutoRepeatDelay(1);
    stepper->setAutoRepeatInterval(1);
    orbivane::Settings& settings = form_->state().settings;
    const bool frames = label == "Label4";
    // Written straight into the settings, so the label still shows the old number until the first
    // click. The comparison of the label at the end thus also shows that the clicks update it.
    if (frames)
        settings.FrameCount = static_cast<int16_t>(start);
    else
        settings.Revolutions = static_cast<uint8_t>(start);
    QSignalSpy clicks(stepper, &QPushButton::clicked);
    QTest::mousePress(stepper, Qt::LeftButton);
    // The wait runs the event loop, in which the held button repeats. Six clicks are at least
    // three more than needed, so a stepper without a limit would overshoot; the revolutions, in a
    // uint8_t, would wrap from 255 to 0.
    QTRY_VERIFY(clicks.count() >= 6);  // past the limit, which takes three or fewer
    // Letting go makes one more click, which must stay at the limit too.
    QTest::mouseRelease(stepper, Qt::LeftButton);
    // Widened to int on both sides, so that QCOMPARE gets equal types and prints the uint8_t as a
    // number and not as a character.
    QCOMPARE(frames ? int {settings.FrameCount} : int {settings.Revolutions}, limit);
    QCOMPARE(Caption(*form_, label), QString::number(limit));
}

// Held with a short delay, interval and wait before the speed-up: each click is one step
// until the stepper has repeated for the wait, and ten steps from then on.
void Form1DesktopTest::heldStepperSpeedsUp_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");  // one step, with its sign
    // The starts leave room for the slow and the fast steps before a limit is met. At one click in
    // 10 ms, a wait of 300 ms gives about 30 slow clicks: from 10 frames that leads to about 310,
    // and a fast step then adds 100, well below 1000.
    QTest::newRow("frames +") << "Command1_0" << 10 << 10;
    QTest::newRow("frames __") << "Command1_1" << 1000 << -10;
    QTest::newRow("revolutions +") << "Command4_0" << 1 << 1;
    QTest::newRow("frame rate __") << "cmdFrameRate_1" << 240 << -1;
    QTest::newRow("frame number +") << "Command5_0" << 1 << 1;
}

void Form1DesktopTest::heldStepperSpeedsUp()
{
    QFETCH(QString, button);
    QFETCH(int, start);
    QFETCH(int, step);
    const bool frames = button.startsWith("Command1");
    const bool revolutions = button.startsWith("Command4");
    const bool frameNumber = button.startsWith("Command5");
    // The frame number can go no further than the file's frames. From 1, some 30 single steps and
    // one of ten reach about 41, so 120 frames are ample.
    if (frameNumber)
        Open(WriteInput("many.ild", orbivane::testing::FramesOfRisingSize(120)));
    orbivane::TypedNumber& number = frames ? form_->frames()
        : revolutions                      ? form_->revolutions()
        : frameNumber                      ? form_->frame()
                                           : form_->frameRate();
    // The program's own wait is checked here, before the test replaces it with a shorter one.
    QCOMPARE(number.speedUpAfter(), std::chrono::milliseconds(1000));
    constexpr int kDelay = 10;
    constexpr int kWait = 300;
    number.setSpeedUpAfter(std::chrono::milliseconds(kWait));
    auto* stepper = Find<QPushButton>(*form_, button);
    stepper->setAutoRepeatDelay(kDelay);
    stepper->setAutoRepeatInterval(10);
    orbivane::Settings& settings = form_->state().settings;
    const auto value = [&] {
        return frames     ? int {settings.FrameCount}
            : revolutions ? int {settings.Revolutions}
            : frameNumber ? int {settings.Frame}
                          : int {settings.FrameRate};
    };
    if (frames)
        settings.FrameCount = static_cast<int16_t>(start);
    else if (revolutions)
        settings.Revolutions = static_cast<uint8_t>(start);
    else if (frameNumber)
        Type(*form_, "Label15", QString::number(start));
    else
        settings.FrameRate = static_cast<int16_t>(start);
    // What one click did: the change since the click before it, the milliseconds since the press,
    // and whether the button was still held.
    struct StepperClick {
        int moved;
        qint64 at;
        bool down;  // a repeat; the click of the release is not
    };
    QList<StepperClick> clicks;
    int before = start;
    QElapsedTimer held;
    // Qt calls slots in the order they were connected. This one comes after those the window made
    // when it was built, so it sees the value with the click's step already applied.
    connect(stepper, &QPushButton::clicked, this, [&] {
        clicks.append({value() - before, held.elapsed(), stepper->isDown()});
        before = value();
    });
    // Started before the press, so the measured times can be slightly too long but not too short,
    // and the lower bound checked below cannot fail because of it.
    held.start();
    QTest::mousePress(stepper, Qt::LeftButton);
    // Holds the button until the first click of ten steps has come; a stepper that never speeds up
    // ends in the timeout.
    QTRY_VERIFY(!clicks.isEmpty() && clicks.last().moved == 10 * step);
    QTest::mouseRelease(stepper, Qt::LeftButton);
    // At least a slow repeat, a fast one and the click of the release.
    QVERIFY(clicks.size() > 2);
    QCOMPARE(clicks.first().moved, step);
    // The click of the release goes a single step even after the speed-up. It is then taken off
    // the list, so that the loop sees nothing but repeats.
    QVERIFY(!clicks.last().down && clicks.last().moved == step);
    clicks.removeLast();
    bool fast = false;
    for (const StepperClick& click : clicks) {
        QVERIFY(click.down);
        // A click that goes ten steps comes only after the wait, and after it no slow one.
        if (click.moved == 10 * step)
            QVERIFY(click.at >= kDelay + kWait);
        else
            QVERIFY(!fast && click.moved == step);
        // Stays true once set, so a single step after a fast one fails the check above.
        fast = fast || click.moved == 10 * step;
    }
}

void Form1DesktopTest::saveDialogSuggestsANameBesideTheInput_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("revolutions");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("filter");  // the one selected; empty for the first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("begins");
    // Fills in what a row leaves out: without a typed name the user accepts the suggestion, and
    // without a written name the file is expected under the suggested one. The expected first
    // bytes follow from the suffix of the written name, in either case of letters.
    const auto row = [](const char* name, int direction, int source, int frames, int revolutions,
                         bool full, const char* suggested, const char* typed = nullptr,
                         const char* written = nullptr, const char* filter = "") {
        const QString saved = written ? written : suggested;
        const bool gif = saved.endsWith(".gif", Qt::CaseInsensitive);
        QTest::newRow(name) << direction << source << frames << revolutions << full << suggested
                            << QString(filter) << (typed ? typed : suggested) << saved
                            << QByteArray(gif ? "GIF89a" : "ILDA");
    };
    row("defaults", 0, 0, 200, 1, false, "cube-right-200.ild");
    row("left, 30 frames, typed without suffix", 1, 0, 30, 1, false, "cube-left-30.ild", "mine",
        "mine.ild");
    // A suffix that the user typed is kept, and the content is then ILDA.
    row("down, sequence, other suffix kept", 2, 1, 200, 1, false, "cube-down-sequence.ild",
        "mine.bin", "mine.bin");
    row("up", 3, 0, 200, 1, false, "cube-up-200.ild");
    // Shows all the parts in their order: direction, number of frames, revolutions and full
    // resolution. A single revolution adds no part, as the first row shows.
    row("every part", 0, 0, 480, 3, true, "cube-right-480-3rev-full.ild");
    row("sequence, revolutions", 3, 1, 200, 2, false, "cube-up-sequence-2rev.ild");
    // The 480 set here is left out of the name, which says "sequence" in its place.
    row("sequence, frames have no part", 0, 1, 480, 1, false, "cube-right-sequence.ild");
    row("full resolution alone", 1, 0, 10, 1, true, "cube-left-10-full.ild");
    row("most revolutions", 2, 0, 1000, 255, false, "cube-down-1000-255rev.ild");
    const char* gifFilter = "Animated GIF (*.gif)";
    row("GIF chosen, typed without suffix", 0, 0, 200, 1, false, "cube-right-200.ild", "mine",
        "mine.gif", gifFilter);
    // The suggestion ends in .ild even when the GIF filter is picked, since it is made before the
    // user picks anything in the dialog.
    row("GIF chosen, sequence", 1, 1, 200, 1, false, "cube-left-sequence.ild",
        "cube-left-sequence.gif", "cube-left-sequence.gif", gifFilter);
    // The typed suffix decides over the filter: with ILDA selected, a name in .GIF still gives a
    // GIF file, and its capitals are kept.
    row("a name in .GIF under the ILDA filter", 0, 0, 200, 1, false, "cube-right-200.ild",
        "mine.GIF", "mine.GIF");
}

// A name for every setting that makes the bytes differ, so that two different animations
// are never offered the same name.
void Form1DesktopTest::saveDialogSuggestsANameBesideTheInput()
{
    QFETCH(int, direction);
    QFETCH(int, source);
    QFETCH(int, frames);
    QFETCH(int, revolutions);
    QFETCH(bool, full);
    QFETCH(QString, suggested);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, begins);
    // mkpath also succeeds when the folder exists, which it does from the second row on.
    QVERIFY(QDir().mkpath(folder_.filePath("in")));
    Open(WriteInput("in/cube.ild", TwoFrames()));
    Click(*form_, QString("Option1_%1").arg(direction));
    Type(*form_, "Label4", QString::number(frames));
    Click(*form_, QString("Option2_%1").arg(source));
    Type(*form_, "Label13", QString::number(revolutions));
    // The last argument is the number of clicks; none leaves the box as it was.
    Click(*form_, "chkFullResolution", full ? 1 : 0);
    // The answer has to be waiting before Save is clicked, because the dialog is asked within the
    // click. It lies outside "in", so the folder of the suggestion cannot be mistaken for that of
    // the answer.
    dialogs_->saveAnswers.append(folder_.filePath(typed));
    if (!filter.isEmpty())
        dialogs_->saveFilterChoices.append(filter);
    Click(*form_, "cmdSave");
    QCOMPARE(dialogs_->saveStartPaths, QStringList {folder_.filePath("in/" + suggested)});
    // The last entry belongs to the save dialog; the one before it came from opening the input.
    QCOMPARE(dialogs_->filters.last(), QString(".ild (*.ild);;Animated GIF (*.gif)"));
    QVERIFY(dialogs_->messages.isEmpty());
    QFile file(folder_.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(begins.size()), begins);
    // Where a suffix was added, no file may be left under the bare name as well.
    QVERIFY(typed == written || !QFile::exists(folder_.filePath(typed)));
}

// The input's folder until a file is saved, then that file's folder, for this run alone;
// a cancelled or a stopped save moves it nowhere.
void Form1DesktopTest::saveDialogStartsInTheFolderOfTheLastSave()
{
    QVERIFY(QDir().mkpath(folder_.filePath("in")));
    QVERIFY(QDir().mkpath(folder_.filePath("out")));
    Open(WriteInput("in/cube.ild", TwoFrames()));
    // With no answer waiting, the fake dialog returns as if cancelled. Its start path is noted all
    // the same.
    Click(*form_, "cmdSave");  // cancelled
    dialogs_->saveAnswers.append(folder_.filePath("out/first.ild"));
    Click(*form_, "cmdSave");
    Click(*form_, "Option1_1");
    Click(*form_, "cmdSave");
    QCOMPARE(dialogs_->saveStartPaths,
        (QStringList {folder_.filePath("in/cube-right-200.ild"),
            folder_.filePath("in/cube-right-200.ild"), folder_.filePath("out/cube-left-200.ild")}));
    // A new input changes the name that is suggested, while the folder stays that of the last
    // save.
    Open(WriteInput("in/other.ild", TwoFrames()));
    Click(*form_, "cmdSave");
    QCOMPARE(dialogs_->saveStartPaths.last(), folder_.filePath("out/other-left-200.ild"));

    // A second window stands for the next run: it begins in the input's folder again, and with the
    // default direction, although the first window has saved to "out".
    Form1 another(*dialogs_);
    another.openAtStart(folder_.filePath("in/cube.ild"));
    QCoreApplication::processEvents();
    Click(another, "cmdSave");
    QCOMPARE(dialogs_->saveStartPaths.last(), folder_.filePath("in/cube-right-200.ild"));
}

void Form1DesktopTest::returnClicksTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("Return on ...")
        << "cmdOpen" << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    // Keypad Enter arrives with a modifier of its own, so a check for "no modifiers at all" would
    // wrongly refuse it, while Ctrl must still be refused.
    QTest::newRow("keypad Enter on +")
        << "Command1_0" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Return on Down")
        << "Option1_2" << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    QTest::newRow("Return on Sequence")
        << "Option2_1" << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    QTest::newRow("Ctrl+Return on +")
        << "Command1_0" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Return on disabled Save")
        << "cmdSave" << Qt::Key_Return << Qt::KeyboardModifiers() << false;
}

void Form1DesktopTest::returnClicksTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, clicked);
    auto* target = Find<QAbstractButton>(*form_, button);
    target->setFocus();
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    QTest::keyClick(target, key, modifiers);
    QCOMPARE(clicks.count(), clicked ? 1 : 0);
    const orbivane::Settings& settings = form_->state().settings;
    if (button == "cmdOpen")
        QCOMPARE(dialogs_->filters.size(), 1);
    // One click adds a step of 10 to the default of 200 frames; with Ctrl held the number stays at
    // 200.
    if (button == "Command1_0")
        QCOMPARE(settings.FrameCount, clicked ? 210 : 200);
    if (button == "Option1_2")
        QCOMPARE(settings.Direction, orbivane::kDown);
    if (button == "Option2_1")
        QCOMPARE(settings.SourceMode, orbivane::kSequence);
}

void Form1DesktopTest::shortcutsActOnlyWhileTheirCommandCan_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("windowEnabled");
    QTest::addColumn<int>("opens");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("closes");
    const QKeySequence open(Qt::CTRL | Qt::Key_O);
    const QKeySequence save(Qt::CTRL | Qt::Key_S);
    const QKeySequence quit(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Ctrl+O") << open << false << true << 1 << 0 << 0;
    QTest::newRow("Ctrl+O, window disabled") << open << false << false << 0 << 0 << 0;
    QTest::newRow("Ctrl+S, nothing loaded") << save << false << true << 0 << 0 << 0;
    QTest::newRow("Ctrl+S, loaded") << save << true << true << 0 << 1 << 0;
    QTest::newRow("Ctrl+S, window disabled") << save << true << false << 0 << 0 << 0;
    QTest::newRow("Escape, no preview")
        << QKeySequence(Qt::Key_Escape) << true << true << 0 << 0 << 0;
    QTest::newRow("Ctrl+Q") << quit << false << true << 0 << 0 << 1;
}

void Form1DesktopTest::shortcutsActOnlyWhileTheirCommandCan()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, loaded);
    QFETCH(bool, windowEnabled);
    QFETCH(int, opens);
    QFETCH(int, saves);
    QFETCH(int, closes);
    if (loaded)
        Open(WriteInput("two.ild", TwoFrames()));
    // Opening the input went through a dialog and left its filter here. Cleared, the list counts
    // the dialogs of the shortcut alone.
    dialogs_->filters.clear();
    form_->setEnabled(windowEnabled);
    QTest::keySequence(form_.get(), keys);
    // filters has an entry for both kinds of dialog and saveStartPaths for saves, so the
    // difference is the number of open dialogs. After Ctrl+S with a file loaded it is 1 - 1 = 0.
    QCOMPARE(dialogs_->filters.size() - dialogs_->saveStartPaths.size(), opens);
    QCOMPARE(dialogs_->saveStartPaths.size(), saves);
    QCOMPARE(programEnds_, closes);
    QCOMPARE(Caption(*form_, "cmdPreview"), "Preview");
}

// Escape comes in an event pump of the preview, as a click on Stop would; the view that
// follows is neither counted nor drawn.
void Form1DesktopTest::escapeStopsARunningPreview()
{
    Open(WriteInput("two.ild", TwoFrames()));
    // From the default of 200, 19 steps of 10 lead to 10 frames.
    Click(*form_, "Command1_1", 19);  // 10 frames
    bool pressed = false;
    QTimer inPump;
    connect(&inPump, &QTimer::timeout, this, [&] {
        if (Caption(*form_, "Label10") == " 3/ 10" && !pressed) {
            // Set before the key is sent, so that a timer event during the key's handling does not
            // send it again.
            pressed = true;
            QTest::keyClick(form_.get(), Qt::Key_Escape);
        }
    });
    inPump.start(0);
    // Returns when the preview has ended; the timer above acts inside this call.
    Click(*form_, "cmdPreview");
    inPump.stop();
    QVERIFY(pressed);
    QCOMPARE(Caption(*form_, "Label10"), " 3/ 10");
    QCOMPARE(Caption(*form_, "cmdPreview"), "Preview");
    QVERIFY(IsEnabled(*form_, "cmdOpen"));
}

void Form1DesktopTest::focusIsOnPreviewWhenItEnds_data()
{
    QTest::addColumn<QString>("stop");
    QTest::newRow("stopped by a click") << "click";
    QTest::newRow("stopped by Escape") << "escape";
    QTest::newRow("run to its end") << "";
}

// So that Return starts the preview again; the focus was on another control before.
void Form1DesktopTest::focusIsOnPreviewWhenItEnds()
{
    // At zero, a click soon after the start is not taken for the second half of a double click.
    // The setting belongs to the application and outlasts this test, so tests that depend on it
    // set it themselves.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    Open(WriteInput("two.ild", TwoFrames()));
    Type(*form_, "Label4", "10");
    QFETCH(QString, stop);
    bool stopped = false;
    QTimer inPump;
    connect(&inPump, &QTimer::timeout, this, [&] {
        if (stopped || stop.isEmpty() || Caption(*form_, "Label10") != " 3/ 10")
            return;
        stopped = true;
        if (stop == "click")
            Click(*form_, "cmdPreview");
        else
            QTest::keyClick(form_.get(), Qt::Key_Escape);
    });
    inPump.start(0);
    auto* preview = Find<QPushButton>(*form_, "cmdPreview");
    Find(*form_, "Option1_1")->setFocus();
    QTest::keyClick(Find(*form_, "Option1_1"), Qt::Key_Tab);  // ... and through to Preview
    // Relies on Preview being reachable by Tab, as it is when enabled. Walking there by keys moves
    // the focus as a user would, so the preview starts with the focus on its own button.
    while (QApplication::focusWidget() != preview)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(preview, Qt::Key_Return);
    inPump.stop();
    // In the row that runs to its end the timer never acts, so nothing may count as a stop.
    QCOMPARE(stopped, !stop.isEmpty());
    QCOMPARE(Caption(*form_, "Label10"), stop.isEmpty() ? " 10/ 10" : " 3/ 10");
    QCOMPARE(QApplication::focusWidget(), preview);
    // The timer is stopped by now, so this second preview runs through to its tenth view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Caption(*form_, "Label10"), " 10/ 10");
    QCOMPARE(QApplication::focusWidget(), preview);
}

// Clicks Preview, and clicks it again in the preview's event pump that follows the progress
// text; returns the progress the preview ended with.
QString Form1DesktopTest::RunPreviewWithClickAt(const QString& progress, int doubleClickInterval)
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval);
    bool clicked = false;
    QTimer inPump;
    connect(&inPump, &QTimer::timeout, this, [&] {
        if (!clicked && Caption(*form_, "Label10") == progress) {
            // Set before the click, whose handling may let the timer fire once more at the same
            // progress.
            clicked = true;
            Click(*form_, "cmdPreview");
        }
    });
    inPump.start(0);
    Click(*form_, "cmdPreview");
    inPump.stop();
    // If the awaited text never appeared, the words returned match no expected progress, so the
    // comparison fails and says why.
    return clicked ? Caption(*form_, "Label10") : QString("no second click");
}

void Form1DesktopTest::secondClickOfADoubleClickDoesNotStop_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("progressAfter");
    // A minute is far longer than ten views take without pacing, so the second click falls within
    // the double-click time and the preview runs on to the end. With zero, the same click stops it
    // at the third view.
    QTest::newRow("within the double-click time") << 60000 << " 10/ 10";
    QTest::newRow("after it") << 0 << " 3/ 10";
}

void Form1DesktopTest::secondClickOfADoubleClickDoesNotStop()
{
    QFETCH(int, interval);
    QFETCH(QString, progressAfter);
    Open(WriteInput("two.ild", TwoFrames()));
    Type(*form_, "Label4", "10");
    QCOMPARE(RunPreviewWithClickAt(" 3/ 10", interval), progressAfter);
    QCOMPARE(Caption(*form_, "cmdPreview"), "Preview");
    // A click that comes later than the double-click time after the start stops as ever.
    QCOMPARE(RunPreviewWithClickAt(" 3/ 10", 0), " 3/ 10");
}

// Supplies main with a QApplication and runs the slots above. The moc include below is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(Form1DesktopTest)
#include "form1_desktop_test.moc"

// The window on a desktop: a file named at start or dropped, the path display, held
// steppers, the save dialog's suggestion, and the keyboard.

#include <memory>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/form1.h"
#include "app/preview_area.h"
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

namespace {

// Two frames of two points each, the second drawn with one line.
IldaBytes TwoFrames()
{
    IldaBytes file;
    file.Header(0, 2, 0, 2).Point3D(0x10, 0x20, 0x00).Point3D(0xF0, 0x30, 0x10);
    file.Header(0, 2, 1, 2).Point3D(0x40, 0x40, 0x00).Point3D(0xC0, 0xC0, 0x40);
    return file.EndSection();
}

IldaBytes ColourTable()
{
    IldaBytes table;
    table.Header(2, 1, 0, 1).Bytes({255, 0, 0});
    return table;
}

enum class Drag { OneFile, TwoFiles, Folder, RemoteFile, TextOnly };

}  // namespace

Q_DECLARE_METATYPE(Drag)

class Form1DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileNamedAtStartOpensAsIfChosen_data();
    void fileNamedAtStartOpensAsIfChosen();
    void dropOfOneLocalFileOpensIt_data();
    void dropOfOneLocalFileOpensIt();
    void dropIsTakenOnlyAsACopy_data();
    void dropIsTakenOnlyAsACopy();
    void dropDuringALoadIsRefused();
    void longPathIsElidedInTheMiddle();
    void heldStepperRepeatsUpToItsLimit_data();
    void heldStepperRepeatsUpToItsLimit();
    void saveDialogSuggestsANameBesideTheInput_data();
    void saveDialogSuggestsANameBesideTheInput();
    void returnClicksTheFocusedButton_data();
    void returnClicksTheFocusedButton();
    void shortcutsActOnlyWhileTheirCommandCan_data();
    void shortcutsActOnlyWhileTheirCommandCan();
    void escapeStopsARunningPreview();

private:
    QString WriteInput(const QString& name, const IldaBytes& bytes);
    void Open(const QString& path);
    bool Drop(const QMimeData& data, Qt::DropActions actions = Qt::CopyAction);
    QString ShownPath() const;

    QTemporaryDir folder_;
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<Form1> form_;
    int programEnds_ = 0;
    Qt::DropAction lastDropAction_ = Qt::IgnoreAction;
};

void Form1DesktopTest::init()
{
    dialogs_ = std::make_unique<FakeDialogs>();
    form_ = std::make_unique<Form1>(*dialogs_);
    form_->setPaced(false);
    programEnds_ = 0;
    form_->setProgramEnd([this] { ++programEnds_; });
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void Form1DesktopTest::cleanup()
{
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
    QDragEnterEvent enter(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &enter);
    QDropEvent drop(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &drop);
    QCoreApplication::processEvents();
    lastDropAction_ = drop.dropAction();
    return enter.isAccepted() && drop.isAccepted() && enter.dropAction() == Qt::CopyAction;
}

QString Form1DesktopTest::ShownPath() const
{
    return QString::fromStdString(form_->state().settings.InputPath);
}

void Form1DesktopTest::fileNamedAtStartOpensAsIfChosen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("frames");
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
    QVERIFY(QDir::setCurrent(folder_.path()));
    form_->openAtStart(relative ? name : folder_.filePath(name));
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(Caption(*form_, "Label9"), "");  // not before the event loop runs
    QCoreApplication::processEvents();
    QCOMPARE(Caption(*form_, "Label9"), frames);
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
    QVERIFY(IsEnabled(*form_, "cmdOpen"));
}

void Form1DesktopTest::dropOfOneLocalFileOpensIt_data()
{
    QTest::addColumn<Drag>("drag");
    QTest::addColumn<bool>("taken");
    QTest::newRow("one local file") << Drag::OneFile << true;
    QTest::newRow("two local files") << Drag::TwoFiles << false;
    QTest::newRow("a folder") << Drag::Folder << false;
    QTest::newRow("a remote file") << Drag::RemoteFile << false;
    QTest::newRow("text") << Drag::TextOnly << false;
}

void Form1DesktopTest::dropOfOneLocalFileOpensIt()
{
    QFETCH(Drag, drag);
    QFETCH(bool, taken);
    const QString path = WriteInput("two.ild", TwoFrames());
    const QUrl file = QUrl::fromLocalFile(path);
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
    QVERIFY(dialogs_->filters.isEmpty());
    QVERIFY(dialogs_->messages.isEmpty());
}

// A file is taken only as a copy, so that no source deletes it as moved.
void Form1DesktopTest::dropIsTakenOnlyAsACopy_data()
{
    QTest::addColumn<Qt::DropActions>("actions");
    QTest::addColumn<bool>("taken");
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
    bool taken = true;
    QTimer inPump;
    connect(&inPump, &QTimer::timeout, this, [&] {
        if (dropped || IsEnabled(*form_, "cmdOpen"))
            return;
        dropped = true;
        taken = Drop(second);
    });
    inPump.start(0);
    Open(first);
    inPump.stop();
    QCoreApplication::processEvents();
    QVERIFY(dropped);
    QVERIFY(!taken);
    QCOMPARE(ShownPath(), first);
    QVERIFY(IsEnabled(*form_, "cmdOpen"));
}

void Form1DesktopTest::longPathIsElidedInTheMiddle()
{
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
    QVERIFY2(shown.startsWith(folder_.path().left(5)), qPrintable(shown));
    QVERIFY2(shown.endsWith("/the-file-at-the-end.ild"), qPrintable(shown));
    // Two lines at most, within the box.
    const QFontMetrics metrics(label->font());
    const QRect needed = metrics.boundingRect(
        QRect(QPoint(), label->contentsRect().size()), Qt::TextWordWrap, shown);
    QVERIFY(needed.width() <= label->contentsRect().width());
    QVERIFY(needed.height() <= 2 * metrics.lineSpacing());
    QVERIFY(needed.height() > metrics.lineSpacing());

    // A short path that fits is shown whole; its folder is made near the root, since the
    // test's own folder may already be too deep to fit.
    QTemporaryDir shortFolder(QStringLiteral("/tmp/o-XXXXXX"));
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
    QCOMPARE(stepper->autoRepeatDelay(),
        style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, stepper));
    QCOMPARE(stepper->autoRepeatInterval(),
        style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, stepper));

    stepper->setAutoRepeatDelay(1);
    stepper->setAutoRepeatInterval(1);
    orbivane::Settings& settings = form_->state().settings;
    const bool frames = label == "Label4";
    if (frames)
        settings.FrameCount = static_cast<int16_t>(start);
    else
        settings.Revolutions = static_cast<uint8_t>(start);
    QSignalSpy clicks(stepper, &QPushButton::clicked);
    QTest::mousePress(stepper, Qt::LeftButton);
    QTRY_VERIFY(clicks.count() >= 6);  // past the limit, which takes three or fewer
    QTest::mouseRelease(stepper, Qt::LeftButton);
    QCOMPARE(frames ? int {settings.FrameCount} : int {settings.Revolutions}, limit);
    QCOMPARE(Caption(*form_, label), QString::number(limit));
}

void Form1DesktopTest::saveDialogSuggestsANameBesideTheInput_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("fewerFrames");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("defaults") << 0 << 0 << 0 << "cube-right-200.ild"
                              << "cube-right-200.ild"
                              << "cube-right-200.ild";
    QTest::newRow("left, 30 frames, typed without suffix") << 1 << 0 << 17 << "cube-left-30.ild"
                                                           << "mine"
                                                           << "mine.ild";
    QTest::newRow("down, sequence, other suffix kept") << 2 << 1 << 0 << "cube-down-sequence.ild"
                                                       << "mine.bin"
                                                       << "mine.bin";
    QTest::newRow("up") << 3 << 0 << 0 << "cube-up-200.ild"
                        << "cube-up-200.ild"
                        << "cube-up-200.ild";
}

void Form1DesktopTest::saveDialogSuggestsANameBesideTheInput()
{
    QFETCH(int, direction);
    QFETCH(int, source);
    QFETCH(int, fewerFrames);
    QFETCH(QString, suggested);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QVERIFY(QDir().mkpath(folder_.filePath("in")));
    Open(WriteInput("in/cube.ild", TwoFrames()));
    Click(*form_, QString("Option1_%1").arg(direction));
    Click(*form_, QString("Option2_%1").arg(source));
    Click(*form_, "Command1_1", fewerFrames);
    dialogs_->saveAnswers.append(folder_.filePath(typed));
    Click(*form_, "cmdSave");
    QCOMPARE(dialogs_->saveStartPaths, QStringList {folder_.filePath("in/" + suggested)});
    QVERIFY(dialogs_->messages.isEmpty());
    QVERIFY(QFile::exists(folder_.filePath(written)));
    QVERIFY(typed == written || !QFile::exists(folder_.filePath(typed)));
}

void Form1DesktopTest::returnClicksTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("Return on ...")
        << "cmdOpen" << Qt::Key_Return << Qt::KeyboardModifiers() << true;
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
    dialogs_->filters.clear();
    form_->setEnabled(windowEnabled);
    QTest::keySequence(form_.get(), keys);
    QCOMPARE(dialogs_->filters.size() - dialogs_->saveStartPaths.size(), opens);
    QCOMPARE(dialogs_->saveStartPaths.size(), saves);
    QCOMPARE(programEnds_, closes);
    QCOMPARE(Caption(*form_, "cmdPreview"), "Preview");
}

// Escape comes in an event pump of the preview, as a click on Stop would; the view that
// follows still counts but is not drawn.
void Form1DesktopTest::escapeStopsARunningPreview()
{
    Open(WriteInput("two.ild", TwoFrames()));
    Click(*form_, "Command1_1", 19);  // 10 frames
    bool pressed = false;
    QTimer inPump;
    connect(&inPump, &QTimer::timeout, this, [&] {
        if (Caption(*form_, "Label10") == " 3/ 10" && !pressed) {
            pressed = true;
            QTest::keyClick(form_.get(), Qt::Key_Escape);
        }
    });
    inPump.start(0);
    Click(*form_, "cmdPreview");
    inPump.stop();
    QVERIFY(pressed);
    QCOMPARE(Caption(*form_, "Label10"), " 4/ 10");
    QCOMPARE(Caption(*form_, "cmdPreview"), "Preview");
    QVERIFY(IsEnabled(*form_, "cmdOpen"));
}

QTEST_MAIN(Form1DesktopTest)
#include "form1_desktop_test.moc"

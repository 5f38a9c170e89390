// The window's commands: open, preview and save, driven by clicks with faked dialogs.

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
using orbivane::testing::IldaBytes;
using orbivane::testing::InputPathCaption;
using orbivane::testing::IsEnabled;
using orbivane::testing::Type;

namespace {

// Two frames; the last has three points, the middle one blanked, so it is drawn with two
// lines, the first from the end of frame 1.
IldaBytes TwoFrames()
{
    IldaBytes file;
    // Header takes the format code, the number of points, the frame number counted from 0 and the
    // total of frames. Here that is format 0, 2 points, frame 0 of 2.
    file.Header(0, 2, 0, 2).Point3D(0x10, 0x20, 0x00).Point3D(0xF0, 0x30, 0x10);
    // A status of 64 blanks a point, which makes the move to it dark. The lines of this frame are
    // thus the one into its first point, from (0xF0, 0x30) to (0x40, 0x40), and the one from its
    // second point to its third.
    file.Header(0, 3, 1, 2).Point3D(0x40, 0x40, 0x00).Point3D(0xC0, 0x40, 0x00, 64);
    file.Point3D(0xC0, 0xC0, 0x40);
    return file.EndSection();
}

// Frames of different sizes whose points reach the corners of the space, so that turning
// them needs clamping.
IldaBytes ThreeFramesToTurn()
{
    IldaBytes file;
    // As signed bytes 0x80 is -128 and 0x7F is 127, the two ends of the range. A point at -128 on
    // both axes being turned lies about 181 from the middle, so on its way round it goes past what
    // a byte holds.
    file.Header(0, 2, 0, 3).Point3D(0x80, 0x80, 0x80).Point3D(0x7F, 0x7F, 0x7F);
    file.Header(0, 3, 1, 3).Point3D(0x00, 0x00, 0x7F).Point3D(0x7F, 0x80, 0x00, 64);
    file.Point3D(0x20, 0xE0, 0x80);
    // With 2, 3 and 4 points, the frames can be told apart by their point count alone.
    file.Header(0, 4, 2, 3).Point3D(0x7F, 0x7F, 0x80).Point3D(0x80, 0x00, 0x7F);
    file.Point3D(0x40, 0x40, 0x40, 64).Point3D(0xC0, 0x30, 0x7F, 0, 7);
    return file.EndSection();
}

// True-colour frames of both kinds beside indexed ones, with palettes before and between.
IldaBytes ColouredFrames()
{
    IldaBytes file;
    file.Palette({{1, 2, 3}, {4, 5, 6}});
    file.Header(5, 2, 0, 3).Point2DTrueColour(0x10, 0xF0, 0, 1, 2, 3);
    file.Point2DTrueColour(0x90, 0x20, 64, 4, 5, 6);
    // The fifth argument is the index into the palette: this frame uses entries 1 and 0 of the
    // two-colour palette above it. The one-colour palette that follows comes after the frame and
    // must not recolour it.
    file.Header(0, 2, 1, 3).Point3D(0x20, 0x30, 0x40, 0, 1).Point3D(0xA0, 0xB0, 0xC0, 0, 0);
    file.Palette({{9, 8, 7}});
    // The frame numbers run 0, 1, 2 of 3 across the three formats; the palettes between them are
    // not counted.
    file.Header(4, 3, 2, 3).Point3DTrueColour(0x00, 0x7F, 0x80, 0, 10, 11, 12);
    file.Point3DTrueColour(0xFF, 0x01, 0x40, 128, 13, 14, 15);
    file.Point3DTrueColour(0x40, 0xC0, 0x7F, 0, 16, 17, 18);
    return file.EndSection();
}

// One frame: a dark move from the left to the right across the middle, then lit lines, the
// last straight down through that move.
IldaBytes CrossedByADarkMove()
{
    IldaBytes file;
    // In signed values the dark move runs from x = -64 to x = 64 at y = 0. The lit line goes from
    // y = 64 to y = -64 at x = 0, so the two cross in the middle.
    file.Header(0, 4, 0, 1).Point3D(0xC0, 0x00, 0x00, 64).Point3D(0x40, 0x00, 0x00, 64);
    file.Point3D(0x00, 0x40, 0x00).Point3D(0x00, 0xC0, 0x00, 128);
    return file.EndSection();
}

// Frames 1 and 2 draw; the three points of frame 3 and the one of frame 4 are all blanked.
IldaBytes EndsOnBlankedFrames()
{
    IldaBytes file;
    file.Header(0, 2, 0, 4).Point3D(0x10, 0x10, 0).Point3D(0x80, 0x80, 0, 128);
    file.Header(0, 2, 1, 4).Point3D(0x20, 0x10, 0).Point3D(0x90, 0x80, 0, 128);
    file.Header(0, 3, 2, 4).Point3D(0x10, 0x10, 0, 64).Point3D(0x80, 0x10, 0, 64);
    // 192 is 64 and 128 together: blanked, and also the frame's last point. The 128 alone, as in
    // frames 1 and 2, leaves a point lit.
    file.Point3D(0x80, 0x80, 0, 192);
    file.Header(0, 1, 3, 4).Point3D(0x40, 0x40, 0, 192);
    return file.EndSection();
}

// The render command's options for one set of the window's settings. Direction is an index into
// the four names below and must be from 0 to 3, the same number that ends the name of its Option1
// button. A source of 0 is the last frame, any other the sequence.
QStringList RenderArguments(
    int direction, int source, int frames, int revolutions, bool fullResolution)
{
    const QStringList directions {"right", "left", "down", "up"};
    QStringList arguments {"--direction", directions[direction], "--source",
        source == 0 ? "last" : "sequence", "--frames", QString::number(frames), "--revolutions",
        QString::number(revolutions)};
    if (fullResolution)
        arguments << "--full-resolution";
    return arguments;
}

}  // namespace

// Every test gets a fresh window and a fresh set of scripted dialogs. It queues the dialogs'
// answers, clicks controls by object name, then checks captions, preview lines, recorded messages
// and saved bytes. Preview and Save pump events while they work and return from the click when
// they are done, so a test that acts in the middle sets a zero timer first. Saved files are
// compared with what the batch command writes for the same settings.
class Form1CommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and for a function with data
    // before and after each of its rows.
    void init();
    void cleanup();

    void cancelledOpenChangesNothing();
    void loadShowsTheLastFrame();
    void colourTablesAreRefused_data();
    void colourTablesAreRefused();
    void failedLoadKeepsTheFileBefore();
    void previewTurnsUntilStopped_data();
    void previewTurnsUntilStopped();
    void saveWritesWhatTheBatchCommandWrites_data();
    void saveWritesWhatTheBatchCommandWrites();
    void aFailedSaveSaysSo();
    void aLongSavedNameShowsWholeAlongTheBottom();
    void everyLoadClearsTheProgress_data();
    void everyLoadClearsTheProgress();
    void aSaveCanBeStopped_data();
    void aSaveCanBeStopped();
    void closingDuringASaveAsks_data();
    void closingDuringASaveAsks();
    void frameAndRangeStayWithinTheFile();
    void newSettingsSaveWhatTheBatchCommandWrites_data();
    void newSettingsSaveWhatTheBatchCommandWrites();
    void aFileThatBreaksRulesSaysSoAndSavesARepairedCopy();
    void aRepairedCopyOpensWhenAsked();
    void theFindingsLineFitsBesideTheStatusLine();
    void blankedShowsTheDarkMovesDimUnderTheLines();
    void blankedLeavesWhatIsSavedAlone_data();
    void blankedLeavesWhatIsSavedAlone();
    void aFrameOfBlankedPointsAloneSaysSo();
    void aDrawingOpensThroughItsOptionsAndTellsWhatItLeftOut();
    void aTextOpensThroughItsDialogInPlaceOfTheFileAndItsFindings();

private:
    void WaitForTheCheck();
    QString WriteInput(const QString& name, const IldaBytes& bytes);
    void Open(const QString& path);
    void ChooseSettings(int direction, int source, int frames, int revolutions);
    bool CommandsIdle() const;
    bool HeldForSave() const;
    static QStringList FolderEntries(const QTemporaryDir& folder);

    // Lives as long as the test object, so files of one test are still there in the next and a
    // name used again is overwritten. Tests that list a folder's contents make one of their own.
    QTemporaryDir folder_;
    std::unique_ptr<FakeDialogs> dialogs_;
    // Declared after the dialogs it holds on to, so that it is also destroyed before them.
    std::unique_ptr<Form1> form_;
};

void Form1CommandsTest::init()
{
    dialogs_ = std::make_unique<FakeDialogs>();
    form_ = std::make_unique<Form1>(*dialogs_);
    form_->setPaced(false);
    // A test in which the window must not close fails if it does. The test of closing puts in a
    // handler of its own.
    form_->setProgramEnd([] { QFAIL("the window was closed"); });
    // A test's Stop comes at once; it is not the second click of a double click here.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    form_->show();
    // Click and pixel tests need a window that is really on the screen; show() alone does not wait
    // for that.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void Form1CommandsTest::cleanup()
{
    // The window goes first, as it was built on the dialogs that are freed next.
    form_.reset();
    dialogs_.reset();
}

QString Form1CommandsTest::WriteInput(const QString& name, const IldaBytes& bytes)
{
    // The full name is needed: inside the class a plain WriteInput would find this method, not the
    // helper it passes on to.
    return orbivane::testing::WriteInput(folder_, name, bytes);
}

// The check beside the load ended, and what it posted handled.
void Form1CommandsTest::WaitForTheCheck()
{
    form_->state().findingsCheck.Wait();
    // Has to follow the wait. Events handled before the check ended could miss its result, and the
    // findings line would still be in its old state.
    QCoreApplication::processEvents();
}

void Form1CommandsTest::Open(const QString& path)
{
    orbivane::testing::OpenThroughDialog(*dialogs_, *form_, path);
}

// Gets to the settings by clicks alone, counted from a fresh window's 200 frames and one
// revolution. It is to be called once after init; a second call would count from the wrong start.
void Form1CommandsTest::ChooseSettings(int direction, int source, int frames, int revolutions)
{
    Click(*form_, QString("Option1_%1").arg(direction));
    Click(*form_, QString("Option2_%1").arg(source));
    // One click changes the count by 10. For 30 frames this is -17, so the second button is
    // clicked 17 times; for 200 it is 0 and nothing is clicked. The division drops a remainder, so
    // frames has to be a multiple of 10.
    const int frameSteps = (frames - 200) / 10;
    Click(*form_, frameSteps > 0 ? "Command1_0" : "Command1_1", std::abs(frameSteps));
    Click(*form_, "Command4_0", revolutions - 1);
}

bool Form1CommandsTest::CommandsIdle() const
{
    // The state after every command, whether finished, stopped or failed: the Preview button has
    // its own caption back and all four commands take clicks. It is false before a first file is
    // loaded, when Preview and Save are still off.
    return Caption(*form_, "cmdPreview") == "Preview" && IsEnabled(*form_, "cmdPreview") &&
        IsEnabled(*form_, "cmdSave") && IsEnabled(*form_, "cmdOpen") &&
        IsEnabled(*form_, "cmdText") && form_->isEnabled();
}

// While a save runs, only Preview, as its Stop, takes clicks.
bool Form1CommandsTest::HeldForSave() const
{
    return Caption(*form_, "cmdPreview") == "Stop" && IsEnabled(*form_, "cmdPreview") &&
        !IsEnabled(*form_, "cmdSave") && !IsEnabled(*form_, "cmdOpen") &&
        !IsEnabled(*form_, "cmdText") && !IsEnabled(*form_, "Option1_0") && !IsEnabled(*form_, "Label4") &&
        !IsEnabled(*form_, "Command4_0") && !IsEnabled(*form_, "chkFullResolution") &&
        form_->isEnabled();
}

QStringList Form1CommandsTest::FolderEntries(const QTemporaryDir& folder)
{
    // Hidden files are listed too, so that a temporary with a leading dot would show up. Sorting
    // by name lets the callers compare with a fixed list.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void Form1CommandsTest::cancelledOpenChangesNothing()
{
    // No answer is queued, which the scripted dialogs take as a cancel. The filter is recorded all
    // the same.
    Click(*form_, "cmdOpen");
    QCOMPARE(
        dialogs_->filters, QStringList {"ILDA files and drawings (*.ild *.svg);;All files (*)"});
    QCOMPARE(Caption(*form_, "Label1"), "File not selected");
    QVERIFY(!IsEnabled(*form_, "cmdPreview"));
    QVERIFY(!IsEnabled(*form_, "cmdSave"));
    QVERIFY(IsEnabled(*form_, "cmdOpen"));
    QVERIFY(dialogs_->messages.isEmpty());
}

void Form1CommandsTest::loadShowsTheLastFrame()
{
    const QString path = WriteInput("two.ild", TwoFrames());
    Open(path);
    QCOMPARE(InputPathCaption(*form_), path);
    QCOMPARE(Caption(*form_, "Label9"), "2");
    // Two lines for three points: the last frame's middle point is blanked, and its first is
    // reached by a line from the end of frame 1.
    QCOMPARE(form_->preview().lines().size(), 2u);
    QVERIFY(CommandsIdle());
    QVERIFY(dialogs_->messages.isEmpty());
}

void Form1CommandsTest::colourTablesAreRefused_data()
{
    QTest::addColumn<int>("formatCode");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("colour table") << 2 << "Das scheint eine ILDA Farbtabelle zu sein!";
    QTest::newRow("true colour table")
        << 3 << "Das scheint eine ILDA Truecolor-Farbtabelle zu sein!";
}

void Form1CommandsTest::colourTablesAreRefused()
{
    QFETCH(int, formatCode);
    QFETCH(QString, prompt);
    IldaBytes table;
    // One record of three bytes, a whole and well-formed table. It is turned away for its format
    // code, not for being cut short.
    table.Header(static_cast<uint8_t>(formatCode), 1, 0, 1).Bytes({255, 0, 0});
    Open(WriteInput("table.ild", table));
    // Compares the whole list, so it also shows that a refusal gives one message and no second
    // one.
    QCOMPARE(dialogs_->messages, (QList<FakeDialogs::Message> {{prompt, "Uuuuups!"}}));
    QCOMPARE(Caption(*form_, "Label1"), "File not selected");
    QVERIFY(!IsEnabled(*form_, "cmdPreview"));
    QVERIFY(!IsEnabled(*form_, "cmdSave"));
    QVERIFY(IsEnabled(*form_, "cmdOpen"));
}

void Form1CommandsTest::failedLoadKeepsTheFileBefore()
{
    const QString good = WriteInput("two.ild", TwoFrames());
    Open(good);
    // A copy, not a reference, so that it still holds the first file's picture when the failed
    // load is over.
    const std::vector<orbivane::PreviewLine> picture = form_->preview().lines();
    IldaBytes cut;
    cut.Header(0, 2, 0, 3).Point3D(1, 2, 3);  // announces two points, holds one
    const QString bad = WriteInput("cut.ild", cut);
    Open(bad);
    QCOMPARE(dialogs_->messages.size(), 1);
    QVERIFY(dialogs_->messages.first().first.contains(bad));
    QCOMPARE(dialogs_->messages.first().second, "Orbivane tool");
    QCOMPARE(InputPathCaption(*form_), good);
    QCOMPARE(Caption(*form_, "Label9"), "2");
    // The picture, the path and the frame count must all still be those of the first file. A load
    // that changed any of them before it had read the whole of the new file would fail here.
    QVERIFY(form_->preview().lines() == picture);
    QVERIFY(CommandsIdle());
}

void Form1CommandsTest::previewTurnsUntilStopped_data()
{
    QTest::addColumn<QString>("stopAt");
    QTest::addColumn<QString>("progressAfter");
    // The Stop click comes in the event pump that follows the progress text stopAt: the
    // next view is neither counted nor drawn.
    QTest::newRow("stopped") << " 3/ 10"
                             << " 3/ 10";
    QTest::newRow("runs to its end") << ""
                                     << " 10/ 10";
}

// Ten frames of one revolution: ten views, each begun with an event pump in which the
// timer looks at the window and, once, clicks Stop.
void Form1CommandsTest::previewTurnsUntilStopped()
{
    QFETCH(QString, stopAt);
    QFETCH(QString, progressAfter);
    Open(WriteInput("two.ild", TwoFrames()));
    // Copied before the turning starts, to show at the end that the last view stays up and the
    // picture as loaded does not come back.
    const std::vector<orbivane::PreviewLine> loaded = form_->preview().lines();
    // Left, last frame, 10 frames, one revolution: 19 clicks down from 200.
    ChooseSettings(1, 0, 10, 1);
    bool sawRunning = false;
    std::vector<orbivane::PreviewLine> pictureAtStop;
    QTimer inPump;
    connect(&inPump, &QTimer::timeout, this, [&] {
        // Once true it stays true, because the timer looks many times, also when the preview is
        // over. Unlike during a save, the direction and full resolution stay open to clicks while
        // the preview turns.
        sawRunning = sawRunning ||
            (Caption(*form_, "cmdPreview") == "Stop" && IsEnabled(*form_, "cmdPreview") &&
                !IsEnabled(*form_, "cmdSave") && !IsEnabled(*form_, "cmdOpen") &&
                IsEnabled(*form_, "Option1_0") && IsEnabled(*form_, "chkFullResolution"));
        if (!stopAt.isEmpty() && Caption(*form_, "Label10") == stopAt) {
            // The timer ends before the click, so Stop is clicked once. A further click after the
            // preview had ended would start another one.
            inPump.stop();
            // Taken just before Stop. The final comparison with it shows that no view was drawn
            // after the click.
            pictureAtStop = form_->preview().lines();
            Click(*form_, "cmdPreview");
        }
    });
    inPump.start(0);
    // Returns only when the preview has stopped or run out, so the checks below see the final
    // state.
    Click(*form_, "cmdPreview");
    inPump.stop();
    // Guards the test itself: it fails if the timer never got a turn while the preview was
    // running.
    QVERIFY(sawRunning);
    QCOMPARE(Caption(*form_, "Label10"), progressAfter);
    QVERIFY(CommandsIdle());
    QVERIFY(!form_->preview().lines().empty());
    QVERIFY(form_->preview().lines() != loaded);
    if (!stopAt.isEmpty())
        QVERIFY(form_->preview().lines() == pictureAtStop);
}

void Form1CommandsTest::saveWritesWhatTheBatchCommandWrites_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("revolutions");
    QTest::addColumn<bool>("coloured");
    // The box is clicked this often, so a count of 2 switches it on and off again and has to give
    // the same bytes as never touching it.
    QTest::addColumn<int>("fullResolutionClicks");  // on after an odd number
    QTest::newRow("last frame, right, defaults") << 0 << 0 << 200 << 1 << false << 0;
    QTest::newRow("last frame, left, 30 frames, 2 revolutions") << 1 << 0 << 30 << 2 << false << 0;
    // The sequence rows leave the frame count at 200, which means no clicks on it; the number of
    // frames written comes from the file.
    QTest::newRow("sequence, down") << 2 << 1 << 200 << 1 << false << 0;
    QTest::newRow("sequence, up, 3 revolutions") << 3 << 1 << 200 << 3 << false << 0;
    QTest::newRow("true colour and palettes, last frame, up") << 3 << 0 << 40 << 1 << true << 0;
    QTest::newRow("true colour and palettes, sequence, left") << 1 << 1 << 200 << 2 << true << 0;
    QTest::newRow("full resolution, last frame, down, 30 frames")
        << 2 << 0 << 30 << 1 << false << 1;
    QTest::newRow("full resolution, sequence, right, 2 revolutions")
        << 0 << 1 << 200 << 2 << false << 1;
    QTest::newRow("full resolution, true colour and palettes, last frame, left")
        << 1 << 0 << 40 << 1 << true << 1;
    QTest::newRow("full resolution, true colour and palettes, sequence, up")
        << 3 << 1 << 200 << 1 << true << 1;
    QTest::newRow("full resolution on and off again, last frame, up")
        << 3 << 0 << 30 << 1 << false << 2;
}

void Form1CommandsTest::saveWritesWhatTheBatchCommandWrites()
{
    QFETCH(int, direction);
    QFETCH(int, source);
    QFETCH(int, frames);
    QFETCH(int, revolutions);
    QFETCH(bool, coloured);
    QFETCH(int, fullResolutionClicks);
    const QString input = coloured ? WriteInput("coloured.ild", ColouredFrames())
                                   : WriteInput("three.ild", ThreeFramesToTurn());
    Open(input);
    ChooseSettings(direction, source, frames, revolutions);
    Click(*form_, "chkFullResolution", fullResolutionClicks);
    const bool fullResolution = fullResolutionClicks % 2 == 1;
    QCOMPARE(orbivane::testing::Find<QAbstractButton>(*form_, "chkFullResolution")->isChecked(),
        fullResolution);
    const QString saved = folder_.filePath("saved.ild");
    dialogs_->saveAnswers.append(saved);
    bool heldWhileSaving = false;
    // Fires in an event pump of the save, the only point at which the held state can be seen from
    // here. Had the save pumped no events, the flag would still be false at the check after the
    // click.
    QTimer::singleShot(0, this, [&] { heldWhileSaving = HeldForSave(); });
    Click(*form_, "cmdSave");
    QVERIFY(heldWhileSaving);
    QVERIFY(dialogs_->messages.isEmpty());
    QVERIFY(CommandsIdle());
    // The status line has the bare file name, its tooltip the full path.
    QCOMPARE(Caption(*form_, "lblStatus"), "Saved saved.ild");
    QCOMPARE(orbivane::testing::Find<QLabel>(*form_, "lblStatus")->toolTip(), saved);

    // Runs the batch command with the same settings, apart from full resolution, which the caller
    // chooses. It gives back no bytes if the command fails, and writes to the same path each time,
    // so the bytes are read before the next run.
    const auto rendered = [&](bool withFullResolution) {
        const QString path = folder_.filePath("rendered.ild");
        QProcess render;
        render.start(ORBIVANE_RENDER,
            RenderArguments(direction, source, frames, revolutions, withFullResolution)
                << input << path);
        const bool finished = render.waitForFinished();
        return finished && render.exitCode() == 0 ? orbivane::testing::ReadAll(path.toStdString())
                                                  : std::vector<uint8_t> {};
    };
    const auto bytes = orbivane::testing::ReadAll(saved.toStdString());
    // Checked first, because ReadAll finding nothing on both sides would otherwise pass as equal.
    QVERIFY(!bytes.empty());
    QVERIFY(bytes == rendered(fullResolution));
    // The box made the difference: the other setting writes other bytes.
    QVERIFY(bytes != rendered(!fullResolution));
}

// A folder that is not there: the message tells why, the label that it failed.
void Form1CommandsTest::aFailedSaveSaysSo()
{
    Open(WriteInput("two.ild", TwoFrames()));
    // The folder "nowhere" is never made, so the output cannot be created there.
    dialogs_->saveAnswers.append(folder_.filePath("nowhere/out.ild"));
    Click(*form_, "cmdSave");
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(Caption(*form_, "Label10"), "Save failed");
    QVERIFY(orbivane::testing::Find<QLabel>(*form_, "Label10")->toolTip().isEmpty());
    QVERIFY(CommandsIdle());
}

// The status line along the bottom holds a long name whole; one longer than the window loses
// its middle. The tooltip holds the whole path. The file conforms, so no findings share the
// row.
void Form1CommandsTest::aLongSavedNameShowsWholeAlongTheBottom()
{
    Open(WriteInput("cross.ild", CrossedByADarkMove()));
    // The findings line shares this row, so whether it is shown must be settled before the label's
    // width is measured.
    WaitForTheCheck();
    const auto* label = orbivane::testing::Find<QLabel>(*form_, "lblStatus");
    // The bottom of a QRect is its top plus its height minus 1, so a label flush with the window's
    // lower edge ends at height() - 1.
    QCOMPARE(label->geometry().bottom(), form_->height() - 1);
    QCOMPARE(label->width(), form_->width());
    const QString saved =
        folder_.filePath("a-long-name-for-a-turning-cube-right-480-3rev-full.ild");
    dialogs_->saveAnswers.append(saved);
    Click(*form_, "cmdSave");
    QCOMPARE(label->text(), "Saved a-long-name-for-a-turning-cube-right-480-3rev-full.ild");
    QCOMPARE(label->toolTip(), saved);

    // 204 characters with the suffix: too wide for the window at its start size, yet short enough
    // to be a file name on common file systems.
    const QString longer = folder_.filePath(QString(200, u'n') + ".ild");
    dialogs_->saveAnswers.append(longer);
    Click(*form_, "cmdSave");
    // U+2026 is the ellipsis that stands for the dropped middle. Both ends of the name must be
    // left around it, the suffix included.
    QVERIFY2(label->text().startsWith("Saved nn") && label->text().endsWith("n.ild") &&
            label->text().contains(QChar(0x2026)),
        qPrintable(label->text()));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    QCOMPARE(label->toolTip(), longer);
    // A bigger window has room for it whole.
    form_->resize(1600, 500);
    dialogs_->saveAnswers.append(longer);
    Click(*form_, "cmdSave");
    QCOMPARE(label->text(), "Saved " + QFileInfo(longer).fileName());
}

void Form1CommandsTest::everyLoadClearsTheProgress_data()
{
    QTest::addColumn<QString>("before");  // what fills the label
    QTest::addColumn<bool>("loads");  // else the load fails
    QTest::newRow("a preview, then a load") << "preview" << true;
    QTest::newRow("a save, then a load") << "save" << true;
    QTest::newRow("a save, then a failed load") << "save" << false;
}

void Form1CommandsTest::everyLoadClearsTheProgress()
{
    QFETCH(QString, before);
    QFETCH(bool, loads);
    Open(WriteInput("three.ild", ThreeFramesToTurn()));
    // With the sequence chosen, a preview has one view for each of the three frames, hence the "
    // 3/ 3" below.
    Click(*form_, "Option2_1");
    if (before == "preview") {
        Click(*form_, "cmdPreview");
        QCOMPARE(Caption(*form_, "Label10"), " 3/ 3");
    } else {
        dialogs_->saveAnswers.append(folder_.filePath("out.ild"));
        Click(*form_, "cmdSave");
        QCOMPARE(Caption(*form_, "lblStatus"), "Saved out.ild");
    }
    // Cut short: the header announces two points and one follows. It is used only in the row whose
    // load has to fail.
    IldaBytes cut;
    cut.Header(0, 2, 0, 3).Point3D(1, 2, 3);
    Open(loads ? WriteInput("two.ild", TwoFrames()) : WriteInput("cut.ild", cut));
    // Counts the messages of the whole test, so the preview or save before the load must not have
    // given one either.
    QCOMPARE(dialogs_->messages.size(), loads ? 0 : 1);
    QCOMPARE(Caption(*form_, "Label10"), "");
    QVERIFY(orbivane::testing::Find<QLabel>(*form_, "Label10")->toolTip().isEmpty());
    QCOMPARE(Caption(*form_, "lblStatus"), "");
    QVERIFY(orbivane::testing::Find<QLabel>(*form_, "lblStatus")->toolTip().isEmpty());
}

void Form1CommandsTest::aSaveCanBeStopped_data()
{
    QTest::addColumn<int>("source");
    // The text differs by source: one frame turned shows a bare count such as "3", a sequence
    // shows the count and the total, such as " 1/ 3". The values make it stop both early and late.
    QTest::addColumn<QString>("stopAt");  // the progress in whose next event pump it stops
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("last frame, Stop") << 0 << "3" << false;
    QTest::newRow("last frame, Escape") << 0 << "150" << true;
    QTest::newRow("sequence, Stop") << 1 << " 1/ 3" << false;
    QTest::newRow("sequence, Escape") << 1 << " 2/ 3" << true;
}

// Saved over a file that was there: that file stays as it was, and no temporary is left.
void Form1CommandsTest::aSaveCanBeStopped()
{
    QFETCH(int, source);
    QFETCH(QString, stopAt);
    QFETCH(bool, byEscape);
    // A folder of its own, as the list of its files is checked at the end and folder_ may hold
    // those of other tests.
    const QTemporaryDir scratch;
    Open(orbivane::testing::WriteInput(scratch, "three.ild", ThreeFramesToTurn()));
    Click(*form_, QString("Option2_%1").arg(source));
    // The file to be saved over exists before the save, with bytes that no save would write.
    const QString target =
        orbivane::testing::WriteInput(scratch, "out.ild", IldaBytes().Text("old bytes"));
    dialogs_->saveAnswers.append(target);
    bool stopped = false;
    QTimer inPump;
    connect(&inPump, &QTimer::timeout, this, [&] {
        // The timer goes on firing, perhaps with the same progress still shown, so the flag lets
        // the stop through once only.
        if (stopped || Caption(*form_, "Label10") != stopAt)
            return;
        stopped = true;
        QVERIFY(HeldForSave());
        if (byEscape)
            QTest::keyClick(form_.get(), Qt::Key_Escape);
        else
            Click(*form_, "cmdPreview");
    });
    inPump.start(0);
    // Comes back after the stop, not just after the start, so the checks below find the save
    // already wound up.
    Click(*form_, "cmdSave");
    inPump.stop();
    QVERIFY(stopped);
    QCOMPARE(Caption(*form_, "Label10"), "Save stopped");
    QVERIFY(
        orbivane::testing::ReadAll(target.toStdString()) == IldaBytes().Text("old bytes").Data());
    // Exactly the input and the old target. A temporary left behind by the stopped save would be a
    // third entry.
    QCOMPARE(FolderEntries(scratch), (QStringList {"out.ild", "three.ild"}));
    QVERIFY(dialogs_->messages.isEmpty());
    QVERIFY(CommandsIdle());
    QCOMPARE(form_->state().previewPhase, orbivane::PreviewPhase::Idle);
}

void Form1CommandsTest::closingDuringASaveAsks_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("go on saving") << false;
    QTest::newRow("stop and close") << true;
}

void Form1CommandsTest::closingDuringASaveAsks()
{
    QFETCH(bool, stop);
    int programEnds = 0;
    // Takes the place of the handler from init, which would fail the test as soon as the window
    // closes.
    form_->setProgramEnd([&] { ++programEnds; });
    const QTemporaryDir scratch;
    Open(orbivane::testing::WriteInput(scratch, "three.ild", ThreeFramesToTurn()));
    const QString target =
        orbivane::testing::WriteInput(scratch, "out.ild", IldaBytes().Text("old bytes"));
    dialogs_->saveAnswers.append(target);
    // The answer to the question that closing asks: true stops the save and closes, false lets the
    // save go on.
    dialogs_->askAnswers.append(stop);
    bool closed = false;
    QTimer inPump;
    connect(&inPump, &QTimer::timeout, this, [&] {
        if (!closed && Caption(*form_, "Label10") == "5") {
            // Set before close(), so that another turn of the timer with "5" still shown does not
            // close, and ask, a second time.
            closed = true;
            form_->close();
        }
    });
    inPump.start(0);
    Click(*form_, "cmdSave");
    inPump.stop();
    QVERIFY(closed);
    QCOMPARE(dialogs_->questions.size(), 1);
    QVERIFY(dialogs_->questions.first().contains("save"));
    QCOMPARE(programEnds, stop ? 1 : 0);
    QCOMPARE(form_->isVisible(), !stop);
    // The same in both rows: whether the save was stopped or went through, only the input and the
    // target are left.
    QCOMPARE(FolderEntries(scratch), (QStringList {"out.ild", "three.ild"}));
    const auto bytes = orbivane::testing::ReadAll(target.toStdString());
    // The old bytes must be there exactly when the save was stopped. If it went on, the target has
    // to hold something else.
    QCOMPARE(bytes == IldaBytes().Text("old bytes").Data(), stop);
    if (stop)
        QCOMPARE(Caption(*form_, "Label10"), "Save stopped");
    else
        QCOMPARE(Caption(*form_, "lblStatus"), "Saved out.ild");
    // No question when nothing is saved.
    if (!stop) {
        // The save is over by now, so the window closes at once: the number of questions stays at
        // 1 and the program ends for the first time.
        form_->close();
        QCOMPARE(dialogs_->questions.size(), 1);
        QCOMPARE(programEnds, 1);
    }
}

// Three frames: the frame number reads each frame as it is stepped or typed to, and every
// load sets the last frame and the whole file again. A frame that cannot be read leaves the
// box at the one that stands.
void Form1CommandsTest::frameAndRangeStayWithinTheFile()
{
    const QString input = WriteInput("three.ild", ThreeFramesToTurn());
    Open(input);
    // The frame number and the two ends of the range, in that order, read afresh from the window
    // at each call.
    const auto shown = [&] {
        return QStringList {
            Caption(*form_, "Label15"), Caption(*form_, "Label17"), Caption(*form_, "Label19")};
    };
    QCOMPARE(shown(), (QStringList {"3", "1", "3"}));
    const std::vector<orbivane::PreviewLine> last = form_->preview().lines();
    // Already at the last frame, so a step up is ignored.
    Click(*form_, "Command5_0");
    QCOMPARE(shown()[0], "3");
    Click(*form_, "Command5_1", 2);
    QCOMPARE(shown()[0], "1");
    // Frame 1 has two points. The frame was really read again, not just its number changed; Label9
    // goes on showing the file's total of 3.
    QCOMPARE(form_->state().store.PointCount, 2);
    QVERIFY(form_->preview().lines() != last);
    QCOMPARE(Caption(*form_, "Label9"), "3");
    Click(*form_, "Command5_1");
    QCOMPARE(shown()[0], "1");
    Click(*form_, "Command5_0");
    QCOMPARE(form_->state().store.PointCount, 3);
    QVERIFY(CommandsIdle());
    // The range is the sequence's, and the frame number then takes no clicks.
    Click(*form_, "Command7_1");
    QCOMPARE(shown()[2], "3");
    // From here the roles are swapped: the range takes clicks, and the click on the frame number
    // in the next line must leave it at 2.
    Click(*form_, "Option2_1");
    Click(*form_, "Command5_1");
    QCOMPARE(shown()[0], "2");
    // The end goes from 3 to 2. The start, clicked up three times from 1, has to stop at 2, as it
    // may not pass the end.
    Click(*form_, "Command7_1");
    Click(*form_, "Command6_0", 3);
    QCOMPARE(shown(), (QStringList {"2", "2", "2"}));
    Click(*form_, "Command7_1");
    // Three clicks are more than either end of the range can move, so they show it held at the
    // file's own limits, 1 and 3.
    Click(*form_, "Command7_0", 3);
    Click(*form_, "Command6_1", 3);
    QCOMPARE(shown(), (QStringList {"2", "1", "3"}));
    // The new file has fewer frames. A range or frame number kept from the old one would point
    // past its end.
    Open(WriteInput("two.ild", TwoFrames()));
    QCOMPARE(shown(), (QStringList {"2", "1", "2"}));
    QCOMPARE(form_->preview().lines().size(), 2u);
    QVERIFY(dialogs_->messages.isEmpty());

    Open(input);
    // Back to a single frame, since the frame number takes no input while the sequence is chosen.
    Click(*form_, "Option2_0");
    const std::vector<orbivane::PreviewLine> third = form_->preview().lines();
    Type(*form_, "Label15", "2");
    QCOMPARE(shown()[0], "2");
    QCOMPARE(form_->state().store.PointCount, 3);
    QVERIFY(form_->preview().lines() != third);
    QCOMPARE(Caption(*form_, "Label9"), "3");
    QVERIFY(CommandsIdle());
    const std::vector<orbivane::PreviewLine> second = form_->preview().lines();
    // Typing a frame number reads that frame from the file, so with the file gone the next one has
    // to fail.
    QVERIFY(QFile::remove(input));
    Type(*form_, "Label15", "1");
    QCOMPARE(dialogs_->messages.size(), 1);
    QVERIFY(dialogs_->messages.first().first.contains("Cannot read frame 1"));
    QCOMPARE(shown()[0], "2");
    // The points in the store and the picture are still those of frame 2, in step with the number
    // that the box went back to.
    QCOMPARE(form_->state().store.PointCount, 3);
    QCOMPARE(form_->preview().lines(), second);
    QVERIFY(CommandsIdle());
}

void Form1CommandsTest::newSettingsSaveWhatTheBatchCommandWrites_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("options");
    // The name the save dialog should suggest. It is tested along with the bytes because it is
    // made of the same settings.
    QTest::addColumn<QString>("name");
    // One step down from the last frame, 3, gives frame 2, which the command line has to name and
    // which the suggested name carries as "frame2".
    QTest::newRow("frame 2, clockwise, about the picture")
        << QStringList {"Command5_1", "Option1_4", "Option3_1"}
        << QStringList {"--frame", "2", "--direction", "clockwise", "--pivot", "picture"}
        << "coloured-clockwise-200-frame2-picture.ild";
    // The end of the range is lowered from 3 to 2 before the start is raised from 1 to 2, which
    // leaves a range of one frame.
    QTest::newRow("sequence 2 to 2, anticlockwise, full resolution")
        << QStringList {"Option2_1", "Command7_1", "Command6_0", "Option1_5", "chkFullResolution"}
        << QStringList {"--source", "sequence", "--from", "2", "--to", "2", "--direction",
               "anticlockwise", "--full-resolution"}
        << "coloured-anticlockwise-sequence-2to2-full.ild";
    // Only the end was changed, so only --to is passed, but the suggested name gives both ends:
    // "1to2".
    QTest::newRow("sequence 1 to 2, about the picture, left")
        << QStringList {"Option2_1", "Command7_1", "Option3_1", "Option1_1"}
        << QStringList {"--source", "sequence", "--to", "2", "--pivot", "picture", "--direction",
               "left"}
        << "coloured-left-sequence-1to2-picture.ild";
    // The name's parts have an order of their own: the clicks are fit, full, picture, while the
    // name ends in "picture-full-fit".
    QTest::newRow("clockwise, fit, full resolution, about the picture")
        << QStringList {"Option1_4", "chkFit", "chkFullResolution", "Option3_1"}
        << QStringList {"--direction", "clockwise", "--fit", "--full-resolution", "--pivot",
               "picture"}
        << "coloured-clockwise-200-picture-full-fit.ild";
    QTest::newRow("sequence, fit")
        << QStringList {"Option2_1", "chkFit"} << QStringList {"--source", "sequence", "--fit"}
        << "coloured-right-sequence-fit.ild";
    // Stepping back to the last frame is the same as never having left it: no --frame is needed
    // and the name has no frame part.
    QTest::newRow("the last frame, stepped away and back")
        << QStringList {"Command5_1", "Command5_0", "Option1_4"}
        << QStringList {"--direction", "clockwise"} << "coloured-clockwise-200.ild";
}

void Form1CommandsTest::newSettingsSaveWhatTheBatchCommandWrites()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    const QString input = WriteInput("coloured.ild", ColouredFrames());
    Open(input);
    // Clicks go in the row's order, which matters: the range takes them only after the sequence
    // was chosen.
    for (const QString& control : clicks)
        Click(*form_, control);
    const QString saved = folder_.filePath("saved.ild");
    dialogs_->saveAnswers.append(saved);
    Click(*form_, "cmdSave");
    QVERIFY(dialogs_->messages.isEmpty());
    QCOMPARE(QFileInfo(dialogs_->saveStartPaths.last()).fileName(), name);
    const QString path = folder_.filePath("rendered.ild");
    QProcess render;
    render.start(ORBIVANE_RENDER, options << input << path);
    QVERIFY(render.waitForFinished());
    QCOMPARE(render.exitCode(), 0);
    const auto bytes = orbivane::testing::ReadAll(saved.toStdString());
    QVERIFY(!bytes.empty());
    QVERIFY(bytes == orbivane::testing::ReadAll(path.toStdString()));
}

// The line and its button come once the check beside the load ends; the findings are those
// of --check, and the repaired copy is the bytes of --fix. A conforming file shows nothing.
void Form1CommandsTest::aFileThatBreaksRulesSaysSoAndSavesARepairedCopy()
{
    IldaBytes faulty;  // frames numbered from 1, a last-point bit missing, no end section
    faulty.Header(0, 1, 1, 2).Point3D(0x10, 0x20, 0x30, 128);
    // The last point's status is 64, blanked but without the 128 of a last point. That is the one
    // error; the numbering and the absent end section are warnings.
    faulty.Header(0, 2, 2, 2).Point3D(0x40, 0x50, 0x60).Point3D(0x70, 0x80, 0x90, 64);
    const QString input = WriteInput("show.ild", faulty);
    Open(input);
    auto* line = orbivane::testing::Find<QLabel>(*form_, "lblFindings");
    auto* button = orbivane::testing::Find<QPushButton>(*form_, "cmdFindings");
    WaitForTheCheck();
    QVERIFY(line->isVisible() && button->isVisible());
    QCOMPARE(line->text(), "This file breaks 3 rules of the format");

    // Errors first, then warnings, each in the order of the file, under the warning icon; the
    // copy is told saved, and kept from opening.
    const QString fixed = folder_.filePath("repaired.ild");
    // One yes for two questions: it answers the list of findings, and the offer to open the copy
    // then finds no answer left, which counts as no.
    dialogs_->askAnswers.append(true);
    dialogs_->saveAnswers.append(fixed);
    Click(*form_, "cmdFindings");
    QCOMPARE(dialogs_->questions.size(), 2);
    // The two frame numbers differ in kind: "frame 2" is a place in the file counted from 1, "has
    // 1, not 0" is the number written in the header.
    QCOMPARE(dialogs_->questions[0],
        "This file breaks 3 rules of the format:\n"
        "frame 2: its last point lacks the last-point bit (128) (error)\n"
        "frames 1 to 2: their frame numbers do not count 0, 1, 2, ... (frame 1 has 1, not 0) "
        "(warning)\n"
        "no end section (a header of 0 records) at the end (warning)");
    QCOMPARE(dialogs_->tones[0], orbivane::Tone::Warning);
    // The suggestion lies beside the input and adds "-fixed", so that accepting it does not
    // overwrite the faulty file.
    QCOMPARE(dialogs_->saveStartPaths.last(), folder_.filePath("show-fixed.ild"));
    QVERIFY(dialogs_->messages.isEmpty());
    QVERIFY2(dialogs_->questions[1].startsWith("Saved \"" + fixed + "\", which\n"),
        qPrintable(dialogs_->questions[1]));
    QCOMPARE(dialogs_->buttons[1], std::pair(QString("Open"), QString("Keep this file")));
    QCOMPARE(Caption(*form_, "lblStatus"), "Saved repaired.ild");
    // The copy was not opened, so the faulty file is still the loaded one and its findings line
    // has to stay.
    QCOMPARE(InputPathCaption(*form_), input);
    QVERIFY(line->isVisible());
    QProcess render;
    const QString rendered = folder_.filePath("rendered.ild");
    render.start(ORBIVANE_RENDER, {"--fix", input, rendered});
    QVERIFY(render.waitForFinished() && render.exitCode() == 0);
    const auto bytes = orbivane::testing::ReadAll(fixed.toStdString());
    QVERIFY(!bytes.empty());
    QVERIFY(bytes == orbivane::testing::ReadAll(rendered.toStdString()));

    // The copy goes through the same check as any file, which shows that the repair left no
    // finding behind.
    Open(fixed);
    WaitForTheCheck();
    QVERIFY(!line->isVisible() && !button->isVisible());
}

// Opened, the copy is loaded as any file: its path, its frames and its last frame, and a check
// that finds nothing. Warnings alone get the information icon.
void Form1CommandsTest::aRepairedCopyOpensWhenAsked()
{
    IldaBytes slips;  // frames numbered from 1, no end section
    slips.Header(0, 1, 1, 2).Point3D(0x10, 0x20, 0x30, 128);
    // This last point has its 128, so the file has no error, only the two warnings.
    slips.Header(0, 2, 2, 2).Point3D(0x40, 0x50, 0x60).Point3D(0x70, 0x80, 0x90, 128);
    Open(WriteInput("slips.ild", slips));
    WaitForTheCheck();
    // Moves away from the last frame, so that the 2 expected in this box further down can only
    // come from loading the copy.
    Type(*form_, "Label15", "1");
    const QString fixed = folder_.filePath("slips-fixed.ild");
    // One yes saves the repaired copy, the second opens it.
    dialogs_->askAnswers << true << true;
    dialogs_->saveAnswers.append(fixed);
    Click(*form_, "cmdFindings");
    QCOMPARE(dialogs_->tones,
        (QList<orbivane::Tone> {orbivane::Tone::Information, orbivane::Tone::Question}));
    QVERIFY(dialogs_->questions[0].endsWith("(warning)\nno end section (a header of 0 records) "
                                            "at the end (warning)"));
    QVERIFY(dialogs_->messages.isEmpty());
    QCOMPARE(InputPathCaption(*form_), fixed);
    QCOMPARE(Caption(*form_, "Label9"), "2");
    QCOMPARE(Caption(*form_, "Label15"), "2");
    QCOMPARE(form_->preview().lines().size(), 2u);
    // Loading the copy started a check of its own. Without waiting for it, the hidden line would
    // prove nothing about its result.
    WaitForTheCheck();
    QVERIFY(!orbivane::testing::Find<QLabel>(*form_, "lblFindings")->isVisible());
    QVERIFY(CommandsIdle());
}

// At the start size and at 1600 x 1200: the findings line on one line at the right of the
// status line's row, Findings... beside it at the window's edge, and neither of them, nor any
// control of the rows below the area, on any other control; the Laser row reaches the
// window's right edge.
void Form1CommandsTest::theFindingsLineFitsBesideTheStatusLine()
{
    // Two frames lack the bit, but it is one and the same rule, so the text counts 1 and says
    // "rule".
    Open(WriteInput("two.ild", TwoFrames()));  // its frames' last points lack the bit
    WaitForTheCheck();
    // Fills the status line with a long name, so that both texts compete for the row when it is
    // measured.
    dialogs_->saveAnswers.append(folder_.filePath("a-turning-cube-right-480-3rev-full.ild"));
    Click(*form_, "cmdSave");
    const auto* line = orbivane::testing::Find<QLabel>(*form_, "lblFindings");
    const auto* button = orbivane::testing::Find<QPushButton>(*form_, "cmdFindings");
    const auto* status = orbivane::testing::Find<QLabel>(*form_, "lblStatus");
    const QWidget* area = orbivane::testing::Find(*form_, "picPreview");
    for (const QSize size : {QSize(567, 397), QSize(1600, 1200)}) {
        form_->resize(size);
        QVERIFY(line->isVisible() && button->isVisible());
        QCOMPARE(line->text(), "This file breaks 1 rule of the format");
        QVERIFY(!line->wordWrap());
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
        // Less than two line spacings high means that the text stands on one line.
        QVERIFY(line->height() < 2 * line->fontMetrics().lineSpacing());
        QCOMPARE(line->y(), status->y());
        QVERIFY(status->geometry().right() < line->x());
        QVERIFY(line->geometry().right() < button->x());
        // Allows a gap of 3 pixels: at a width of 567 the last column is 566, and 563 still
        // passes.
        QVERIFY(button->geometry().right() >= size.width() - 4);
        QVERIFY(form_->rect().contains(button->geometry()));
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <=
            status->contentsRect().width());
        // Direct children only, since a widget nested in another lies on its parent by design and
        // would count as an overlap.
        for (const QWidget* control : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Leaves out hidden controls and those that begin above the lower edge of the preview
            // area. Each one that remains is compared with all visible controls, the area
            // included.
            if (!control->isVisible() || control->y() <= area->geometry().bottom())
                continue;
            for (const QWidget* other : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != control && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(control->geometry()),
                        qPrintable(control->objectName() + " on " + other->objectName()));
            }
        }
        QVERIFY(orbivane::testing::Find(*form_, "cmdScanRate_1")->geometry().right() >=
            size.width() - 4);
    }
}

// The pixels of a dark move, and of the lit line through it, as the area paints them: dim and
// dotted only while Blanked is ticked, and under the lit line; so in the views of either
// preview too.
void Form1CommandsTest::blankedShowsTheDarkMovesDimUnderTheLines()
{
    Open(WriteInput("cross.ild", CrossedByADarkMove()));
    auto* area = orbivane::testing::Find<orbivane::PreviewArea>(*form_, "picPreview");
    const QColor grey(96, 96, 96);
    const QColor green(0, 255, 0);
    // The first entry, 0, is the dark move to the frame's first point. The one across the middle
    // comes second.
    const orbivane::PreviewLine move = form_->preview().darkMoves().at(1);
    const int left = std::min(move.x1, move.x2);
    const int right = std::max(move.x1, move.x2);
    // The last line runs straight down, so either of its ends gives the column where it crosses
    // the dark move.
    const int crossing = form_->preview().lines().back().x1;
    QCOMPARE(move.y1, move.y2);
    QVERIFY(left < crossing && crossing < right);
    // Inside its ends, where the lit lines begin and end.
    const auto pixelsOfMove = [&] {
        // Grabs the widget anew at each call, so what is counted is what it paints now. Line
        // coordinates begin inside the widget's frame, hence the offset by contentsRect below.
        const QImage picture = area->grab().toImage();
        QList<QColor> pixels;
        for (int x = left + 1; x < right; ++x)
            pixels << picture.pixelColor(area->contentsRect().topLeft() + QPoint(x, move.y1));
        return pixels;
    };
    // Counts over the whole area, as the dark move lies elsewhere once the picture has been
    // turned.
    const auto greyInArea = [&] {
        const QImage picture = area->grab().toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixelColor(x, y) == grey ? 1 : 0;
        return count;
    };
    QList<QColor> pixels = pixelsOfMove();
    // Unticked, the row has no grey at all, and one green pixel where the lit line comes through.
    QCOMPARE(pixels.count(grey), 0);
    QCOMPARE(pixels.count(green), 1);
    Click(*form_, "chkBlanked");
    pixels = pixelsOfMove();
    // The list starts one pixel right of the move's left end, so the crossing is at index crossing
    // - left - 1. Green there means that the lit line was painted over the dark one.
    QCOMPARE(pixels[crossing - left - 1], green);
    QCOMPARE(pixels.count(green), 1);
    // Every other pixel is grey, less a little for the ends and the crossing: a move 100 pixels
    // long needs at least 48.
    QVERIFY(pixels.count(grey) >= (right - left) / 2 - 2);
    // Nothing but grey, green and black, so no pixel is a blend of two colours and the exact
    // counts above can be relied on.
    QCOMPARE(pixels.count(grey) + pixels.count(green) + pixels.count(QColor(0, 0, 0)),
        pixels.size());
    // No two neighbours are both grey. A solid line would have passed the count but fails here.
    for (int i = 0; i + 1 < pixels.size(); ++i)
        QVERIFY2(pixels[i] != grey || pixels[i + 1] != grey, "dotted");

    Click(*form_, "cmdPreview");
    QCOMPARE(Caption(*form_, "Label10"), " 200/ 200");
    QVERIFY(greyInArea() > 0);
    // Acts on the picture that is already up: the grey goes without another preview.
    Click(*form_, "chkBlanked");
    QCOMPARE(greyInArea(), 0);
    Click(*form_, "chkBlanked");
    Click(*form_, "Option2_1");
    Click(*form_, "cmdPreview");
    QCOMPARE(Caption(*form_, "Label10"), " 1/ 1");
    QVERIFY(greyInArea() > 0);
}

void Form1CommandsTest::blankedLeavesWhatIsSavedAlone_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("one frame, ILDA") << 0 << "out.ild";
    QTest::newRow("sequence, ILDA") << 1 << "out.ild";
    QTest::newRow("one frame, GIF") << 0 << "out.gif";
}

void Form1CommandsTest::blankedLeavesWhatIsSavedAlone()
{
    QFETCH(int, source);
    QFETCH(QString, name);
    Open(WriteInput("three.ild", ThreeFramesToTurn()));
    Click(*form_, QString("Option2_%1").arg(source));
    // Saves to the same path each time and reads the bytes back at once, before the second save
    // overwrites them.
    const auto saved = [&] {
        const QString path = folder_.filePath(name);
        dialogs_->saveAnswers.append(path);
        Click(*form_, "cmdSave");
        return orbivane::testing::ReadAll(path.toStdString());
    };
    const auto without = saved();
    Click(*form_, "chkBlanked");
    const auto with = saved();
    // Two empty results would be equal as well, so the comparison counts only when something was
    // written.
    QVERIFY(!without.empty());
    QVERIFY(with == without);
}

// Whatever Blanked shows, the status line tells a frame drawn at rest whose points are all
// blanked; a frame that draws takes the word back, but not a save's note.
void Form1CommandsTest::aFrameOfBlankedPointsAloneSaysSo()
{
    Open(WriteInput("blanked.ild", EndsOnBlankedFrames()));
    // The load shows the last frame, which has a single point, so the note is worded for one.
    // Frame 3 gets the plural form.
    QCOMPARE(Caption(*form_, "lblStatus"), "Frame 4 of 4: its one point is blanked");
    Type(*form_, "Label15", "3");
    QCOMPARE(Caption(*form_, "lblStatus"), "Frame 3 of 4: its 3 points are all blanked");
    Click(*form_, "chkBlanked");
    QCOMPARE(Caption(*form_, "lblStatus"), "Frame 3 of 4: its 3 points are all blanked");
    // Frame 1 draws a line, so the note about blanked points goes, and its tooltip with it.
    Type(*form_, "Label15", "1");
    QCOMPARE(Caption(*form_, "lblStatus"), "");
    QVERIFY(orbivane::testing::Find<QLabel>(*form_, "lblStatus")->toolTip().isEmpty());
    dialogs_->saveAnswers.append(folder_.filePath("out.ild"));
    Click(*form_, "cmdSave");
    // Frame 2 draws as well, but now the line holds the save's note, which a frame that draws
    // leaves alone. Frame 3, blanked again, does replace it.
    Type(*form_, "Label15", "2");
    QCOMPARE(Caption(*form_, "lblStatus"), "Saved out.ild");
    Type(*form_, "Label15", "3");
    QCOMPARE(Caption(*form_, "lblStatus"), "Frame 3 of 4: its 3 points are all blanked");
}

// A drawing asks how it becomes points, loads as one frame that Save writes, is checked for
// nothing, and tells what it left out; cancelled in its dialog it changes nothing.
void Form1CommandsTest::aDrawingOpensThroughItsOptionsAndTellsWhatItLeftOut()
{
    const QString good = WriteInput("two.ild", TwoFrames());
    Open(good);
    // The last points in two.ild lack their bit, so its findings line is up before the drawing is
    // opened. That it is hidden at the end is then the drawing's doing.
    WaitForTheCheck();
    const QString drawing = folder_.filePath("logo.svg");
    QFile file(drawing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The rectangle has an outline to draw. The text element cannot be drawn and gives the one
    // thing that the message must report.
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\" height=\"3\" "
               "stroke=\"red\"/><text>hi</text></svg>");
    // Closed here so that the bytes are on disk before the window reads the file.
    file.close();
    dialogs_->cancelDrawingOptions = true;
    Open(drawing);
    QCOMPARE(InputPathCaption(*form_), good);
    QCOMPARE(Caption(*form_, "Label9"), "2");
    QVERIFY(dialogs_->messages.isEmpty());
    dialogs_->cancelDrawingOptions = false;
    Open(drawing);
    QCOMPARE(dialogs_->offeredDrawingOptions.size(), 2);
    // The options are offered on both tries, the cancelled one too, and the second offer is still
    // the default one.
    QVERIFY(dialogs_->offeredDrawingOptions.last() == orbivane::paths::PathOptions {});
    QCOMPARE(InputPathCaption(*form_), drawing);
    QCOMPARE(Caption(*form_, "Label9"), "1");
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages.first().first, "\"" + drawing + "\": left out: 1 text element");
    QVERIFY(!form_->preview().lines().empty());
    QVERIFY(CommandsIdle());
    WaitForTheCheck();
    QVERIFY(!form_->findChild<QLabel*>("lblFindings")->isVisible());
}

// Text... offers the text asked for last and the fonts there are; the text loads as one
// frame, told under Input:, taking the findings of the file before with it, and Save offers a
// name made of its words in the folder the tool started in. A cancel changes nothing.
void Form1CommandsTest::aTextOpensThroughItsDialogInPlaceOfTheFileAndItsFindings()
{
    IldaBytes faulty;  // frames numbered from 1
    // The header of 0 records is the end section, which leaves the numbering from 1 as the fault
    // to be found.
    faulty.Header(0, 1, 1, 1).Point3D(0x10, 0x20, 0x30, 128).Header(0, 0, 0, 0);
    const QString input = WriteInput("faulty.ild", faulty);
    Open(input);
    WaitForTheCheck();
    auto* findings = orbivane::testing::Find<QLabel>(*form_, "lblFindings");
    QVERIFY(findings->isVisible());
    // With no text queued the scripted dialog cancels. As no text was asked for before, it is
    // offered an empty default.
    Click(*form_, "cmdText");
    QCOMPARE(dialogs_->offeredTexts.size(), 1);
    QVERIFY(dialogs_->offeredTexts[0] == orbivane::TextInput {});
    QVERIFY(dialogs_->offeredFonts[0].contains("futural"));
    QCOMPARE(InputPathCaption(*form_), input);
    QVERIFY(findings->isVisible());
    const orbivane::TextInput hello {"HELLO,\nWORLD", "rowmans", {0, 255, 0}};
    dialogs_->textAnswers.append(hello);
    Click(*form_, "cmdText");
    // The line break in the text is shown as " / ", so the caption stays on one line.
    QCOMPARE(InputPathCaption(*form_), "Text: HELLO, / WORLD (rowmans)");
    QCOMPARE(Caption(*form_, "Label9"), "1");
    QVERIFY(dialogs_->messages.isEmpty());
    // Checked without waiting: the findings of the file before must go with the load itself, not
    // when some later check ends.
    QVERIFY(!findings->isVisible());
    QVERIFY(!form_->preview().lines().empty());
    QVERIFY(CommandsIdle());
    // The queued text is used up, so this is a cancel again. It shows that the dialog now offers
    // the last text and that the loaded one stays.
    Click(*form_, "cmdText");
    QVERIFY(dialogs_->offeredTexts.last() == hello);
    QCOMPARE(InputPathCaption(*form_), "Text: HELLO, / WORLD (rowmans)");
    // No save answer is queued, so nothing is written, but the suggested path is recorded before
    // the cancel.
    Click(*form_, "cmdSave");
    QCOMPARE(dialogs_->saveStartPaths.last(), QDir::current().filePath("HELLO-WORLD-right-200.ild"));
}

// Supplies main() with an application object and runs the private slots above. The include that
// follows brings in the meta-object code, which a Q_OBJECT class defined in a source file needs.
QTEST_MAIN(Form1CommandsTest)
#include "form1_commands_test.moc"

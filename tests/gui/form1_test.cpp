// The window at start, its number boxes and steppers, its option buttons, and its close.

#include <cstdlib>
#include <map>
#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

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
using orbivane::testing::IsEnabled;
using orbivane::testing::OpenThroughDialog;
using orbivane::testing::Type;
using orbivane::testing::WriteInput;

// Drives a real Form1 window with simulated clicks, key presses and resizes, then compares the
// settings it holds with what its controls show. Qt Test calls init before and cleanup after each
// run of a test, and a test with a _data partner runs once per row of the table that partner
// fills, so rows share no window, dialogs or counter. Controls are looked up by object name, which
// ties the tables here to the names the form gives its widgets. Files reach the form through
// answers queued in the fake dialogs, or are opened straight in its file table.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithCaptions_data();
    void startsWithCaptions();
    void startsWithDefaultSettings();
    void startsAtItsSizeAndGrowsButDoesNotShrink();
    void placesControls_data();
    void placesControls();
    void laterControlsLieInFreeSpace_data();
    void laterControlsLieInFreeSpace();
    void theAreaGrowsSquareAndTheControlsStayBesideIt();
    void frameCountCaptionStandsBeforeTheCounter();
    void tabsThroughControlsInReadingOrder();
    void steppersStopAtTheirLimits_data();
    void steppersStopAtTheirLimits();
    void typedValuesAreBroughtIntoRange_data();
    void typedValuesAreBroughtIntoRange();
    void framesAreDisabledForTheSequence();
    void directionFollowsMouseDown_data();
    void directionFollowsMouseDown();
    void sourceFollowsClicks();
    void aboutFollowsClicks();
    void checkBoxesFollowToggles_data();
    void checkBoxesFollowToggles();
    void coloursRedrawWhatIsShown();
    void closingClosesFilesAndEndsTheProgram();

private:
    // Declared before form_ so that it is destroyed after it: members go in reverse order, and the
    // form is built on a reference to this object.
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<Form1> form_;
    // Counts calls of the handler given to setProgramEnd, so that a test can tell one end of the
    // program from none or two.
    int programEnds_ = 0;
};

// Qt Test runs this before every row of a table as well as before each plain test. A check that
// fails here keeps that test from running.
void Form1Test::init()
{
    // The dialogs must exist first, since the form's constructor takes a reference to them.
    // Answers queued later, in the middle of a test, still reach the form.
    dialogs_ = std::make_unique<FakeDialogs>();
    form_ = std::make_unique<Form1>(*dialogs_);
    programEnds_ = 0;
    // Set before the window is shown, so a close at any later point is counted. The lambda writes
    // to a member of this object, which outlives the form.
    form_->setProgramEnd([this] { ++programEnds_; });
    form_->show();
    // show() only asks for the window. Waiting until it is exposed lets the first layout and show
    // events pass before a test measures controls, asks isVisible() or sends input.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void Form1Test::cleanup()
{
    // The form goes first, while the dialogs it refers to are still alive. Both resets do nothing
    // on a null pointer, so this also works when init stopped early.
    form_.reset();
    dialogs_.reset();
}

// One row per control. The boxed column counts only where the control is a QLabel; for other
// widgets startsWithCaptions never compares it.
void Form1Test::startsWithCaptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("boxed");
    // The control's name doubles as the row's name, so a failure names the control at fault. Qt
    // Test stores a const char* as a QString, which is why plain literals fit the QString columns;
    // the order of the values must follow that of the columns.
    const auto row = [](const char* control, const char* caption, bool enabled, bool boxed) {
        QTest::newRow(control) << control << caption << enabled << boxed;
    };
    row("Label1", "File not selected", true, true);
    row("Label2", "Input:", true, false);
    row("lblFramesInFile", "Frames in file:", true, false);
    row("cmdOpen", "...", true, false);
    row("cmdText", "Text...", true, false);
    row("Label3", "Frames:", true, false);
    row("Label4", "200", true, true);
    row("Command1_0", "+", true, false);
    row("Command1_1", "__", true, false);
    // Preview and Save start disabled, as no file has been opened yet.
    row("cmdPreview", "Preview", false, false);
    row("cmdSave", "Save", false, false);
    row("Label10", "", true, true);
    row("Label11", "Direction:", true, false);
    row("Option1_0", " Right", true, false);
    row("Option1_1", "Left", true, false);
    row("Label9", "", true, false);
    row("Label12", "Revolutions:", true, false);
    row("Label13", "1", true, true);
    row("Command4_0", "+", true, false);
    row("Command4_1", "__", true, false);
    row("Frame1", "Source", true, false);
    row("Option2_0", "One frame", true, false);
    row("Option2_1", "Sequence", true, false);
    row("Option1_2", "Down", true, false);
    row("Option1_3", "Up", true, false);
    row("chkFullResolution", "Full resolution", true, false);
    row("chkFit", "Fit", true, false);
    row("chkColours", "Colours", true, false);
    row("chkBlanked", "Blanked", true, false);
    row("chkLoop", "Loop", true, false);
    row("lblFrameRate", "Frame rate:", true, false);
    row("lblFrameRateValue", "30", true, true);
    row("cmdFrameRate_0", "+", true, false);
    row("cmdFrameRate_1", "__", true, false);
    row("Label14", "Frame:", true, false);
    // The frame number stays blank until a file is loaded, although the setting behind it already
    // holds kLastOfFile.
    row("Label15", "", true, true);
    row("Command5_0", "+", true, false);
    row("Command5_1", "__", true, false);
    // From, To and their steppers start disabled because the source starts as one frame. A test
    // that types into them has to choose Option2_1 first.
    row("Label16", "From:", false, false);
    row("Label17", "", false, true);
    row("Command6_0", "+", false, false);
    row("Command6_1", "__", false, false);
    row("Label18", "To:", false, false);
    row("Label19", "", false, true);
    row("Command7_0", "+", false, false);
    row("Command7_1", "__", false, false);
    row("Label20", "About:", true, false);
    row("Option3_0", "Space centre", true, false);
    row("Option3_1", "Picture centre", true, false);
    row("Option1_4", "Clockwise", true, false);
    row("Option1_5", "Anticlockwise", true, false);
    row("lblLaser", "Laser:", true, false);
    row("cmdScan", "Scan", true, false);
    row("txtLaserAddress", "", true, true);
    row("chkLaserOutput", "Laser output", true, false);
    row("lblScanRate", "Scan rate:", true, false);
    row("lblScanRateValue", "30000", true, true);
    row("cmdScanRate_0", "+", true, false);
    row("cmdScanRate_1", "__", true, false);
    row("lblLaserState", "", true, false);
}

void Form1Test::startsWithCaptions()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, boxed);
    QCOMPARE(Caption(*form_, control), caption);
    QCOMPARE(IsEnabled(*form_, control), enabled);
    // The cast gives null for buttons, check boxes and other widgets that are not labels, and the
    // checks of frame and alignment are then skipped.
    if (const auto* label = qobject_cast<const QLabel*>(Find(*form_, control))) {
        QCOMPARE(label->frameShape() == QFrame::Box, boxed);
        // Both sides are bools, so the check works in both directions. Boxed Label4 must be
        // centred; unboxed Label2 must not be, and neither must Label1, which is boxed but holds a
        // file name.
        QCOMPARE(label->alignment() == Qt::AlignCenter, boxed && control != "Label1");
    }
}

// Checks the stored settings and the buttons apart from each other, since either could start out
// wrong while the other is right.
void Form1Test::startsWithDefaultSettings()
{
    const orbivane::Settings& settings = form_->state().settings;
    QCOMPARE(settings.FrameCount, 200);
    QCOMPARE(settings.Revolutions, 1);
    QCOMPARE(settings.Direction, orbivane::kRight);
    QCOMPARE(settings.SourceMode, orbivane::kLastFrame);
    QCOMPARE(settings.FullResolution, false);
    QCOMPARE(settings.Fit, false);
    QCOMPARE(settings.Colours, false);
    QCOMPARE(settings.Blanked, false);
    QCOMPARE(settings.Loop, false);
    QCOMPARE(settings.FrameRate, 30);
    QCOMPARE(settings.Pivot, orbivane::kAboutSpace);
    QCOMPARE(settings.Frame, orbivane::kLastOfFile);
    QVERIFY(Find<QRadioButton>(*form_, "Option3_0")->isChecked());
    QVERIFY(Find<QPushButton>(*form_, "Option1_0")->isChecked());
    QCOMPARE(settings.ScanRate, 30000);
    QVERIFY(!form_->state().laser.Armed());
    QVERIFY(!form_->state().chosenLaser);
    // The name of the box is passed as the message, as the loop would otherwise not tell which of
    // the six was checked.
    for (const char* box :
        {"chkFullResolution", "chkFit", "chkColours", "chkBlanked", "chkLoop", "chkLaserOutput"})
        QVERIFY2(!Find<QCheckBox>(*form_, box)->isChecked(), box);
    QVERIFY(Find<QRadioButton>(*form_, "Option2_0")->isChecked());
    QVERIFY(form_->preview().lines().empty());
}

void Form1Test::startsAtItsSizeAndGrowsButDoesNotShrink()
{
    QCOMPARE(form_->windowTitle(), "Orbivane tool");
    QCOMPARE(form_->size(), QSize(567, 421));
    QCOMPARE(form_->minimumSize(), QSize(567, 421));
    // The largest size must leave room for the 1100 x 958 that the test of the growing area asks
    // for; a fixed window would fail here first.
    QVERIFY(form_->maximumWidth() > 1100 && form_->maximumHeight() > 958);
    // Qt holds a resize to the minimum size, so asking for 400 x 200 must leave 567 x 421 in both
    // directions.
    form_->resize(400, 200);
    QCOMPARE(form_->size(), QSize(567, 421));
    // These are the hints the form asked for, not what the window manager draws, so the check does
    // not depend on the desktop it runs on.
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
}

// Geometry is relative to the parent widget. An empty container stands for the form itself, whose
// own object name is empty.
void Form1Test::placesControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("picPreview") << "picPreview"
                                << "" << QRect(8, 8, 265, 265);
    QTest::newRow("cmdOpen") << "cmdOpen"
                             << "" << QRect(528, 32, 33, 33);
    QTest::newRow("cmdText") << "cmdText"
                             << "" << QRect(496, 6, 65, 22);
    QTest::newRow("Label4") << "Label4"
                            << "" << QRect(320, 184, 49, 17);
    QTest::newRow("Label13") << "Label13"
                             << "" << QRect(440, 184, 49, 17);
    QTest::newRow("Label10") << "Label10"
                             << "" << QRect(320, 256, 113, 17);
    QTest::newRow("lblFramesInFile") << "lblFramesInFile"
                                     << "" << QRect(332, 8, 81, 17);
    QTest::newRow("Option1_3") << "Option1_3"
                               << "" << QRect(440, 95, 57, 17);
    // The position counts from the corner of Frame1, not of the window. Moving the frame leaves
    // this row as it is, while moving the button out of it breaks the container check.
    QTest::newRow("Option2_1 in Frame1") << "Option2_1"
                                         << "Frame1" << QRect(8, 32, 81, 17);
    QTest::newRow("chkFullResolution") << "chkFullResolution"
                                       << "" << QRect(440, 256, 105, 17);
    QTest::newRow("chkFit") << "chkFit"
                            << "" << QRect(280, 256, 40, 17);
    QTest::newRow("chkColours") << "chkColours"
                                << "" << QRect(280, 280, 65, 17);
    QTest::newRow("cmdFrameRate_1") << "cmdFrameRate_1"
                                    << "" << QRect(537, 280, 17, 17);
    QTest::newRow("Label15") << "Label15"
                             << "" << QRect(52, 304, 49, 17);
    QTest::newRow("Option1_5") << "Option1_5"
                               << "" << QRect(400, 328, 89, 17);
    QTest::newRow("chkLaserOutput") << "chkLaserOutput"
                                    << "" << QRect(327, 352, 95, 17);
    QTest::newRow("cmdScanRate_1") << "cmdScanRate_1"
                                   << "" << QRect(549, 352, 17, 17);
    QTest::newRow("lblLaserState") << "lblLaserState"
                                   << "" << QRect(8, 371, 551, 28);
}

void Form1Test::placesControls()
{
    QFETCH(QString, control);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    const QWidget* widget = Find(*form_, control);
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), geometry);
}

// Lists the controls to be tested for overlap. A control added to the form is only covered once
// its name stands here, though it already counts as a neighbour of the listed ones.
void Form1Test::laterControlsLieInFreeSpace_data()
{
    QTest::addColumn<QString>("control");
    for (const char* control : {"chkFullResolution", "chkFit", "chkColours", "chkBlanked", "chkLoop",
             "lblFrameRate", "lblFrameRateValue", "cmdFrameRate_0", "cmdFrameRate_1", "Label14",
             "Label15", "Command5_0", "Command5_1", "Label16", "Label17", "Command6_0",
             "Command6_1", "Label18", "Label19", "Command7_0", "Command7_1", "Label20", "Option3_0",
             "Option3_1", "Option1_4", "Option1_5", "lblLaser", "cboLaser", "cmdScan",
             "txtLaserAddress", "chkLaserOutput", "lblScanRate", "lblScanRateValue",
             "cmdScanRate_0", "cmdScanRate_1", "lblLaserState"})
        QTest::newRow(control) << control;
}

// Added after the rest, each must fit its caption and keep clear of every other control; the
// steppers are as small as those of Frames and Revolutions, the boxes hold numbers.
void Form1Test::laterControlsLieInFreeSpace()
{
    QFETCH(QString, control);
    const QWidget* added = Find(*form_, control);
    // Both rectangles are in the form's coordinates only because the listed controls are direct
    // children of the form.
    QVERIFY(form_->rect().contains(added->geometry()));
    const auto* label = qobject_cast<const QLabel*>(added);
    // Picks the controls whose text must not be cut off: check boxes, options and labels without a
    // box. Options go by name because they are of two kinds, Option3_0 being a radio button and
    // Option1_0 a push button.
    const bool caption = qobject_cast<const QCheckBox*>(added) != nullptr ||
        control.startsWith("Option") || (label != nullptr && label->frameShape() != QFrame::Box);
    if (caption)
        QVERIFY(added->width() >= added->sizeHint().width());
    // Direct children only, as a widget inside Frame1 has its geometry relative to the frame and
    // cannot be compared; the frame stands in for its contents. Hidden widgets may share a place
    // with a visible one, so they are passed over.
    for (const QWidget* other : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != added && other->isVisible())
            QVERIFY2(
                !other->geometry().intersects(added->geometry()), qPrintable(other->objectName()));
    }
}

// At 1100 x 958 the width decides: the area is 802 pixels on a side, and every control lies
// as far right of where it started as the area grew, or, in the rows below the area, as far
// down, within the window; the Laser row takes the window's width at its address box and
// its state lines, which widen, and the status line stays along the bottom, the whole width.
void Form1Test::theAreaGrowsSquareAndTheControlsStayBesideIt()
{
    // Start geometry of each visible control, taken before the first resize. It serves twice: to
    // work out the expected places in the large window, and to check the way back at the end.
    std::vector<std::pair<QWidget*, QRect>> before;
    for (QWidget* control : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible())
            before.emplace_back(control, control->geometry());
    }
    // A copy, since the live geometry changes with the resize below while the loop still needs the
    // address box's old place.
    const QRect address = Find(*form_, "txtLaserAddress")->geometry();
    form_->resize(1100, 958);
    const QWidget* area = Find(*form_, "picPreview");
    QCOMPARE(area->geometry(), QRect(8, 8, 802, 802));
    const QWidget* status = Find(*form_, "lblStatus");
    QCOMPARE(status->geometry(), QRect(0, 938, 1100, 20));
    // The window gains 533 pixels in width but the area gains 537, so controls beside the area and
    // controls in the address row move by different amounts and need separate sums.
    const int wider = 1100 - 567;
    for (const auto& [control, start] : before) {
        if (control == area || control == status)
            continue;
        // Rows that start at y 304 or lower move down, the others move right. chkColours at y 280
        // starts below the area's last pixel row, 272, yet still counts as beside it; Label15 at y
        // 304 is in the first row that moves down.
        const bool below = start.y() >= 304;
        QRect expected = start.translated(below ? QPoint(0, 802 - 265) : QPoint(802 - 265, 0));
        // Controls of one row differ in height, so their centres may lie a pixel or two apart. The
        // limit of 2 stays far from the neighbouring rows: centres are at 360 here, 336 above and
        // 384 below.
        const bool addressRow = std::abs(start.center().y() - address.center().y()) <= 2;
        // These two keep their left edge and take up the added width: the state lines go from 551
        // to 1084 pixels. Controls to the right of the address box are pushed along by the same
        // 533, so chkLaserOutput goes from x 327 to 860, and from y 352 to 889 with its row.
        if (start == address || control->objectName() == "lblLaserState")
            expected.setWidth(start.width() + wider);
        else if (addressRow && start.x() > address.x())
            expected.translate(wider, 0);
        QCOMPARE(control->geometry(), expected);
        // Checked against the area itself as well, so that a wrong sum for the expected place
        // cannot hide a control lying over the picture.
        QVERIFY2(below ? control->y() > area->geometry().bottom()
                       : control->x() > area->geometry().right(),
            qPrintable(control->objectName()));
        QVERIFY2(form_->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    // The last control of the laser row started with its right edge at 565, 2 short of the
    // window's width of 567, and 565 + 533 = 1098 keeps that margin.
    QCOMPARE(Find(*form_, "cmdScanRate_1")->geometry().right(), 1100 - 2);
    // The height grows by 516 - 421 = 95, which gives 265 + 95 = 360 for the side, while the width
    // alone would have allowed more.
    form_->resize(700, 516);  // now the height decides
    QCOMPARE(area->geometry(), QRect(8, 8, 360, 360));
    // Going back to the first size must restore every place exactly. A layout that moved controls
    // from where they last stood, instead of from their start, could drift here.
    form_->resize(567, 421);
    QCOMPARE(area->geometry(), QRect(8, 8, 265, 265));
    for (const auto& [control, start] : before)
        QCOMPARE(control->geometry(), start);
}

// In the top row, between "Input:" and the counter it names, whole and clear of both.
void Form1Test::frameCountCaptionStandsBeforeTheCounter()
{
    const auto* caption = Find<QLabel>(*form_, "lblFramesInFile");
    const QRect input = Find(*form_, "Label2")->geometry();
    const QRect counter = Find(*form_, "Label9")->geometry();
    QCOMPARE(caption->y(), counter.y());
    // QRect's right() is the last pixel inside the rectangle, so a strict comparison lets the two
    // touch but not overlap.
    QVERIFY(caption->geometry().left() > input.right());
    QVERIFY(caption->geometry().right() < counter.left());
    QVERIFY(caption->width() >= caption->sizeHint().width());
    QCOMPARE(caption->font(), Find<QLabel>(*form_, "Label2")->font());
}

// Top to bottom, left to right: the source buttons before the direction cross beside them,
// each number box before its steppers, Findings... in the status line's row last.
void Form1Test::tabsThroughControlsInReadingOrder()
{
    // The expected order includes controls that are disabled at the start, such as cmdPreview and
    // Label17, because the order must hold once they are enabled.
    const QStringList expected {"cmdText", "cmdOpen", "Option2_0", "Option2_1", "Option1_3", "Option1_1",
        "Option1_0", "Option1_2", "Label4", "Command1_0", "Command1_1", "Label13", "Command4_0",
        "Command4_1", "cmdPreview", "chkLoop", "cmdSave", "chkFit", "chkFullResolution",
        "chkColours", "chkBlanked", "lblFrameRateValue", "cmdFrameRate_0", "cmdFrameRate_1",
        "Label15", "Command5_0", "Command5_1", "Label17", "Command6_0", "Command6_1", "Label19",
        "Command7_0", "Command7_1", "Option3_0", "Option3_1", "Option1_4", "Option1_5", "cboLaser",
        "cmdScan", "txtLaserAddress", "chkLaserOutput", "lblScanRateValue", "cmdScanRate_0",
        "cmdScanRate_1", "cmdFindings"};
    QWidget* first = Find(*form_, expected.first());
    QStringList order;
    QWidget* widget = first;
    // The focus chain is a ring through all widgets of the window, so the walk ends when it comes
    // back to cmdText. The test stands at the end of the loop because the walk starts on that same
    // widget.
    do {
        // The chain also holds labels and frames, which Tab passes over. Asking for the TabFocus
        // bit leaves those out and keeps disabled controls, whose policy does not change.
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(order, expected);
}

// For each stepper there are rows on a limit, where the value must stay, and rows one step before
// it, where the limit must still be reached. Frames step by 10 from 10 to 1000, the scan rate by
// 1000 from 1000 to 100000, revolutions and frame rate by 1.
void Form1Test::steppersStopAtTheirLimits_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("frames + in range") << "Command1_0"
                                       << "Label4" << 200 << 210;
    QTest::newRow("frames + at 990") << "Command1_0"
                                     << "Label4" << 990 << 1000;
    QTest::newRow("frames + at 1000") << "Command1_0"
                                      << "Label4" << 1000 << 1000;
    QTest::newRow("frames __ at 20") << "Command1_1"
                                     << "Label4" << 20 << 10;
    QTest::newRow("frames __ at 10") << "Command1_1"
                                     << "Label4" << 10 << 10;
    QTest::newRow("revolutions + at 254") << "Command4_0"
                                          << "Label13" << 254 << 255;
    // 255 is the largest value a uint8_t holds, so adding one without a check would wrap round to
    // 0 rather than go past the limit.
    QTest::newRow("revolutions + at 255") << "Command4_0"
                                          << "Label13" << 255 << 255;
    QTest::newRow("revolutions __ at 2") << "Command4_1"
                                         << "Label13" << 2 << 1;
    QTest::newRow("revolutions __ at 1") << "Command4_1"
                                         << "Label13" << 1 << 1;
    QTest::newRow("rate + in range") << "cmdFrameRate_0"
                                     << "lblFrameRateValue" << 30 << 31;
    QTest::newRow("rate + at 240") << "cmdFrameRate_0"
                                   << "lblFrameRateValue" << 240 << 240;
    QTest::newRow("rate __ at 2") << "cmdFrameRate_1"
                                  << "lblFrameRateValue" << 2 << 1;
    QTest::newRow("rate __ at 1") << "cmdFrameRate_1"
                                  << "lblFrameRateValue" << 1 << 1;
    QTest::newRow("scan rate + in thousands") << "cmdScanRate_0"
                                              << "lblScanRateValue" << 30000 << 31000;
    QTest::newRow("scan rate + at 100000") << "cmdScanRate_0"
                                           << "lblScanRateValue" << 100000 << 100000;
    QTest::newRow("scan rate __ at 2000") << "cmdScanRate_1"
                                          << "lblScanRateValue" << 2000 << 1000;
    QTest::newRow("scan rate __ at 1000") << "cmdScanRate_1"
                                          << "lblScanRateValue" << 1000 << 1000;
}

// The labels still show the start values when the setting is changed behind them, so a
// label that reads `after` was written by the click, also where the value stayed.
void Form1Test::steppersStopAtTheirLimits()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(int, before);
    QFETCH(int, after);
    orbivane::Settings& settings = form_->state().settings;
    // Called after the click, it reads the setting afresh through the reference. The return type
    // is written out so that settings of different widths all compare as int with the expected
    // value.
    const auto value = [&]() -> int {
        if (label == "Label4")
            return settings.FrameCount;
        if (label == "lblScanRateValue")
            return settings.ScanRate;
        return label == "Label13" ? settings.Revolutions : settings.FrameRate;
    };
    // Writes the setting directly, without telling the label. The branches must match those in
    // value(): a label not named in either is taken for the frame rate. The scan rate is stored
    // without a cast, as 100000 would not fit in an int16_t.
    if (label == "Label4")
        settings.FrameCount = static_cast<int16_t>(before);
    else if (label == "lblScanRateValue")
        settings.ScanRate = before;
    else if (label == "Label13")
        settings.Revolutions = static_cast<uint8_t>(before);
    else
        settings.FrameRate = static_cast<int16_t>(before);
    Click(*form_, button);
    QCOMPARE(value(), after);
    QCOMPARE(Caption(*form_, label), QString::number(after));
}

void Form1Test::typedValuesAreBroughtIntoRange_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::Key>("applyKey");  // Return, or Tab to leave the box
    QTest::addColumn<int>("value");
    // The frames of the file loaded first, 0 for none; From and To stand at 2 and 4 then.
    QTest::addColumn<int>("frames");
    // The frame count comes last with a default of 0, so only the rows that need a loaded file
    // have to name it.
    const auto row = [](const char* name, const char* box, const char* typed, Qt::Key key,
                         int value, int frames = 0) {
        QTest::newRow(name) << box << typed << key << value << frames;
    };
    row("frames in range", "Label4", "480", Qt::Key_Return, 480);
    row("frames in range, left by Tab", "Label4", "480", Qt::Key_Tab, 480);
    // Frames are rounded to the nearest ten with halves going up: 484 gives 480 and 485 gives 490.
    row("frames to the nearest ten, down", "Label4", "484", Qt::Key_Return, 480);
    row("frames to the nearest ten, up", "Label4", "485", Qt::Key_Tab, 490);
    // Rounding alone would turn 4 into 0, so the lower limit of 10 has to apply to the rounded
    // value.
    row("frames below the fewest", "Label4", "4", Qt::Key_Return, 10);
    row("frames zero", "Label4", "0", Qt::Key_Return, 10);
    row("frames above the most", "Label4", "5000", Qt::Key_Return, 1000);
    // Fourteen digits are more than an int can hold. The entry must count as too large and end at
    // 1000, not wrap round or be treated as nothing typed.
    row("frames, many digits", "Label4", "99999999999999", Qt::Key_Return, 1000);
    row("frames, non-digits dropped", "Label4", "4a8-0.", Qt::Key_Return, 480);
    row("frames, a sign dropped", "Label4", "-30", Qt::Key_Return, 30);
    // With no digit left there is no number to apply, so the old 200 stays. This differs from a
    // typed 0, which is raised to the lowest value.
    row("frames, nothing typed keeps the value", "Label4", "", Qt::Key_Tab, 200);
    row("frames, letters alone keep the value", "Label4", "abc", Qt::Key_Return, 200);
    row("revolutions in range", "Label13", "37", Qt::Key_Return, 37);
    row("revolutions, left by Tab", "Label13", "3", Qt::Key_Tab, 3);
    row("revolutions zero", "Label13", "0", Qt::Key_Return, 1);
    row("revolutions above the most", "Label13", "300", Qt::Key_Return, 255);
    row("revolutions, non-digits dropped", "Label13", "x1y2", Qt::Key_Return, 12);
    row("frame rate in range", "lblFrameRateValue", "60", Qt::Key_Return, 60);
    row("frame rate zero", "lblFrameRateValue", "0", Qt::Key_Tab, 1);
    row("frame rate above the fastest", "lblFrameRateValue", "1000", Qt::Key_Return, 240);
    row("scan rate in range", "lblScanRateValue", "25000", Qt::Key_Return, 25000);
    row("scan rate to the nearest thousand", "lblScanRateValue", "25499", Qt::Key_Tab, 25000);
    row("scan rate below the slowest", "lblScanRateValue", "5", Qt::Key_Return, 1000);
    row("scan rate above the fastest", "lblScanRateValue", "250000", Qt::Key_Return, 100000);
    row("frame number in range", "Label15", "3", Qt::Key_Return, 3, 5);
    row("frame number, left by Tab", "Label15", "2", Qt::Key_Tab, 2, 5);
    row("frame number past the file's", "Label15", "9", Qt::Key_Return, 5, 5);
    row("frame number zero", "Label15", "0", Qt::Key_Return, 1, 5);
    row("frame number, non-digits dropped", "Label15", "x2.", Qt::Key_Return, 2, 5);
    // Expects 5 because opening a file of five frames leaves the last one chosen.
    row("frame number, nothing typed keeps it", "Label15", "", Qt::Key_Tab, 5, 5);
    row("frame number before a load", "Label15", "3", Qt::Key_Return, orbivane::kLastOfFile);
    row("from in range", "Label17", "3", Qt::Key_Return, 3, 5);
    // From is limited by To, which stands at 4, and not by the file's five frames. In the same way
    // To is held at 2 or more by From in the rows below.
    row("from above to", "Label17", "5", Qt::Key_Return, 4, 5);
    row("from zero", "Label17", "0", Qt::Key_Tab, 1, 5);
    row("from, letters alone keep it", "Label17", "ab", Qt::Key_Return, 2, 5);
    row("from before a load", "Label17", "3", Qt::Key_Return, orbivane::kFirstFrame);
    row("to in range", "Label19", "3", Qt::Key_Return, 3, 5);
    row("to below from", "Label19", "1", Qt::Key_Return, 2, 5);
    row("to past the file's", "Label19", "99", Qt::Key_Tab, 5, 5);
    row("to, nothing typed keeps it", "Label19", "", Qt::Key_Return, 4, 5);
    row("to before a load", "Label19", "3", Qt::Key_Return, orbivane::kLastOfFile);
}

// Typed over the whole box, as after a Tab into it; the box then shows the value applied.
// The frame number, From and To show nothing before a load, whatever is typed.
void Form1Test::typedValuesAreBroughtIntoRange()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(Qt::Key, applyKey);
    QFETCH(int, value);
    QFETCH(int, frames);
    const QTemporaryDir folder;
    orbivane::Settings& settings = form_->state().settings;
    if (frames > 0) {
        // The frames differ in their number of points: frame n has n of them. That is how the
        // check of PointCount further down can tell which frame was really read.
        OpenThroughDialog(*dialogs_, *form_,
            WriteInput(folder, "frames.ild", orbivane::testing::FramesOfRisingSize(frames)));
        // Set straight in the settings after the load, so the two boxes have to be told to show
        // the new values. The rows where nothing usable is typed then expect 2 and 4 to remain.
        settings.From = 2;
        settings.To = 4;
        form_->from().show();
        form_->to().show();
    }
    const bool range = box == "Label17" || box == "Label19";
    // From and To are disabled while the source is one frame, and a disabled box takes no typing.
    if (range)
        Click(*form_, "Option2_1");
    Type(*form_, box, typed, applyKey);
    // Built after the typing, as the map holds copies of the settings. at() throws for a box
    // missing from the map, so a new box needs an entry here as well as its rows.
    const std::map<QString, int> applied {{"Label4", settings.FrameCount},
        {"Label13", settings.Revolutions}, {"lblFrameRateValue", settings.FrameRate},
        {"lblScanRateValue", settings.ScanRate},
        {"Label15", settings.Frame}, {"Label17", settings.From}, {"Label19", settings.To}};
    QCOMPARE(applied.at(box), value);
    // Before a load these three settings still hold their start constants, which the value column
    // checks, but the box must stay blank instead of showing them as numbers.
    const bool empty = frames == 0 && (box == "Label15" || range);
    QCOMPARE(Caption(*form_, box), empty ? QString() : QString::number(value));
    // Return applies the number and leaves the cursor in the box, while Tab applies it by moving
    // the focus on.
    QCOMPARE(Find(*form_, box)->hasFocus(), applyKey == Qt::Key_Return);
    // A frame typed is read in.
    if (box == "Label15" && frames > 0)
        QCOMPARE(form_->state().store.PointCount, value);
    // Values out of range are corrected silently, without a message to the user.
    QVERIFY(dialogs_->messages.isEmpty());
}

// A sequence animation has as many frames as the input, so the frame count has no say.
void Form1Test::framesAreDisabledForTheSequence()
{
    const QStringList frames {"Label3", "Label4", "Command1_0", "Command1_1"};
    const QStringList others {"Label12", "Label13", "Command4_0", "Command4_1", "Option1_0",
        "Option2_0", "chkFullResolution"};
    // Sequence comes first, then one frame, so the test sees the controls go off and come back on.
    // The second list must stay enabled both times, which catches a change that disables too much.
    for (const bool sequence : {true, false}) {
        Click(*form_, sequence ? "Option2_1" : "Option2_0");
        for (const QString& name : frames)
            QVERIFY2(IsEnabled(*form_, name) != sequence, qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(IsEnabled(*form_, name), qPrintable(name));
    }
}

// The number at the end of each button's name is the direction it sets, so Option1_3 gives 3. The
// rows spread the left, middle and right mouse buttons over the options, since each of them has to
// work.
void Form1Test::directionFollowsMouseDown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<bool>("windowEnabled");
    QTest::addColumn<int>("direction");
    QTest::newRow("right button on Up") << "Option1_3" << Qt::RightButton << true << 3;
    QTest::newRow("middle button on Left") << "Option1_1" << Qt::MiddleButton << true << 1;
    QTest::newRow("left button on Down") << "Option1_2" << Qt::LeftButton << true << 2;
    QTest::newRow("left button on Clockwise") << "Option1_4" << Qt::LeftButton << true << 4;
    QTest::newRow("right button on Anticlockwise") << "Option1_5" << Qt::RightButton << true << 5;
    // Expects 0, the direction the form starts with: the press must change nothing.
    QTest::newRow("disabled window") << "Option1_3" << Qt::RightButton << false << 0;
}

// A press alone, no release: MouseDown sets the direction before any click.
void Form1Test::directionFollowsMouseDown()
{
    QFETCH(QString, button);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(bool, windowEnabled);
    QFETCH(int, direction);
    // Disabling the window disables the buttons in it too, so the press goes to a button that must
    // not react.
    form_->setEnabled(windowEnabled);
    QTest::mousePress(Find(*form_, button), mouseButton);
    QCOMPARE(form_->state().settings.Direction, direction);
}

void Form1Test::sourceFollowsClicks()
{
    // The form starts on one frame, so the test goes to the sequence first. The click back then
    // proves that Option2_0 writes its setting too, and not just that it was the default.
    Click(*form_, "Option2_1");
    QCOMPARE(form_->state().settings.SourceMode, orbivane::kSequence);
    QVERIFY(Find<QRadioButton>(*form_, "Option2_1")->isChecked());
    Click(*form_, "Option2_0");
    QCOMPARE(form_->state().settings.SourceMode, orbivane::kLastFrame);
}

using BoxSetting = bool orbivane::Settings::*;
// Lets Qt Test keep a pointer to a bool member of Settings in a column. It has to stand outside
// any function and before the first addColumn with this type.
Q_DECLARE_METATYPE(BoxSetting)

void Form1Test::checkBoxesFollowToggles_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<BoxSetting>("setting");
    QTest::newRow("chkFullResolution")
        << "chkFullResolution" << &orbivane::Settings::FullResolution;
    QTest::newRow("chkFit") << "chkFit" << &orbivane::Settings::Fit;
    QTest::newRow("chkColours") << "chkColours" << &orbivane::Settings::Colours;
    QTest::newRow("chkBlanked") << "chkBlanked" << &orbivane::Settings::Blanked;
    QTest::newRow("chkLoop") << "chkLoop" << &orbivane::Settings::Loop;
}

// Switches the box on with the mouse and off with the Space key, so a setting tied only to mouse
// clicks would fail in the second half.
void Form1Test::checkBoxesFollowToggles()
{
    QFETCH(QString, box);
    QFETCH(BoxSetting, setting);
    auto* check = Find<QCheckBox>(*form_, box);
    Click(*form_, box);
    // The row supplies the member to look at, and .* reads it from the form's live settings, so
    // one test body serves all five boxes.
    QVERIFY(form_->state().settings.*setting);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    QVERIFY(!(form_->state().settings.*setting));
    QVERIFY(!check->isChecked());
}

// The picture shown is drawn again at once, in the laser's colours and back in green.
void Form1Test::coloursRedrawWhatIsShown()
{
    QTemporaryDir folder;
    const QString input = folder.filePath("red.ild");
    orbivane::testing::IldaBytes bytes;
    // Two points, both pure red: the colour bytes are given as 0, 0, 255 and come back below as
    // red 255, so blue stands first in the file and red last.
    bytes.Header(5, 2, 0, 1).Point2DTrueColour(0x10, 0x10, 0, 0, 0, 255);
    bytes.Point2DTrueColour(0x40, 0x40, 0, 0, 0, 255).EndSection().WriteTo(input.toStdString());
    // The answer must be queued before the click, because the form asks for the file name while it
    // handles that click.
    dialogs_->openAnswers.push_back(input);
    Click(*form_, "cmdOpen");
    // Reads the preview's lines anew at each call, so the three comparisons see the picture as it
    // stands after each click. Two lines are expected for the two points.
    const auto colours = [&] {
        std::vector<orbivane::Rgb> shown;
        for (const orbivane::PreviewLine& line : form_->preview().lines())
            shown.push_back(line.colour);
        return shown;
    };
    QCOMPARE(colours(), (std::vector<orbivane::Rgb>(2, orbivane::kGreen)));
    // Nothing but the check box is touched between the comparisons, so the new colour can only
    // come from a redraw that the click itself sets off.
    Click(*form_, "chkColours");
    QCOMPARE(colours(), (std::vector<orbivane::Rgb>(2, {255, 0, 0})));
    Click(*form_, "chkColours");
    QCOMPARE(colours(), (std::vector<orbivane::Rgb>(2, orbivane::kGreen)));
}

void Form1Test::aboutFollowsClicks()
{
    Click(*form_, "Option3_1");
    QCOMPARE(form_->state().settings.Pivot, orbivane::kAboutPicture);
    Click(*form_, "Option3_0");
    QCOMPARE(form_->state().settings.Pivot, orbivane::kAboutSpace);
    // Radio buttons under one parent switch each other off. The source buttons sit in Frame1, so
    // choosing a pivot must leave the chosen source checked.
    QVERIFY(Find<QRadioButton>(*form_, "Option2_0")->isChecked());
}

// Opens one input and one output directly in the form's file table, then closes the window and
// looks at both the table and the folder.
void Form1Test::closingClosesFilesAndEndsTheProgram()
{
    QTemporaryDir folder;
    const QString input = folder.filePath("input.ild");
    orbivane::testing::IldaBytes().EndSection().WriteTo(input.toStdString());
    orbivane::FileTable& files = form_->state().files;
    files.OpenInput(orbivane::FileTable::kInput, input.toStdString());
    // One byte is written and the file is left open, which makes it an output cut off halfway when
    // the window closes.
    files
        .OpenOutput(orbivane::FileTable::kSequenceOutput, folder.filePath("half.ild").toStdString())
        .Put(0x49);
    form_->close();
    // Exactly 1, so a close that reported the end twice would fail too. The form is still owned by
    // form_ after close(), which keeps the reference to its files valid for the checks below.
    QCOMPARE(programEnds_, 1);
    QVERIFY(!files.IsOpen(orbivane::FileTable::kInput));
    QVERIFY(!files.IsOpen(orbivane::FileTable::kSequenceOutput));
    // Only the input may remain: the unfinished half.ild has to be gone. Hidden files are listed
    // as well, so a leftover working file with a leading dot would also show up.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"input.ild"});
}

// Supplies main() with an application object and runs the tests. The .moc file has to be included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"

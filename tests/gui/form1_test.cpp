// The window at start, its steppers and option buttons, and its close.

#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/form1.h"
#include "app/preview_area.h"
#include "fake_dialogs.h"
#include "form_controls.h"
#include "support/ilda_bytes.h"

using orbivane::Form1;
using orbivane::testing::Caption;
using orbivane::testing::Click;
using orbivane::testing::FakeDialogs;
using orbivane::testing::Find;
using orbivane::testing::IsEnabled;

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithCaptions_data();
    void startsWithCaptions();
    void startsWithDefaultSettings();
    void isAFixedWindowWithACloseButtonOnly();
    void placesControls_data();
    void placesControls();
    void fullResolutionLiesInFreeSpace();
    void tabsThroughControlsInOrder();
    void steppersStopAtTheirLimits_data();
    void steppersStopAtTheirLimits();
    void directionFollowsMouseDown_data();
    void directionFollowsMouseDown();
    void sourceFollowsClicks();
    void fullResolutionFollowsToggles();
    void closingClosesFilesAndEndsTheProgram();

private:
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<Form1> form_;
    int programEnds_ = 0;
};

void Form1Test::init()
{
    dialogs_ = std::make_unique<FakeDialogs>();
    form_ = std::make_unique<Form1>(*dialogs_);
    programEnds_ = 0;
    form_->setProgramEnd([this] { ++programEnds_; });
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void Form1Test::cleanup()
{
    form_.reset();
    dialogs_.reset();
}

void Form1Test::startsWithCaptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("boxed");
    const auto row = [](const char* control, const char* caption, bool enabled, bool boxed) {
        QTest::newRow(control) << control << caption << enabled << boxed;
    };
    row("Label1", "File not selected", true, true);
    row("Label2", "Input:", true, false);
    row("cmdOpen", "...", true, false);
    row("Label3", "Frames:", true, false);
    row("Label4", "200", true, true);
    row("Command1_0", "+", true, false);
    row("Command1_1", "__", true, false);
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
    row("Option2_0", "Last frame", true, false);
    row("Option2_1", "Sequence", true, false);
    row("Option1_2", "Down", true, false);
    row("Option1_3", "Up", true, false);
    row("chkFullResolution", "Full resolution", true, false);
}

void Form1Test::startsWithCaptions()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, boxed);
    QCOMPARE(Caption(*form_, control), caption);
    QCOMPARE(IsEnabled(*form_, control), enabled);
    if (const auto* label = qobject_cast<const QLabel*>(Find(*form_, control))) {
        QCOMPARE(label->frameShape() == QFrame::Box, boxed);
        QCOMPARE(label->alignment() == Qt::AlignCenter, boxed && control != "Label1");
    }
}

void Form1Test::startsWithDefaultSettings()
{
    const orbivane::Settings& settings = form_->state().settings;
    QCOMPARE(settings.FrameCount, 200);
    QCOMPARE(settings.Revolutions, 1);
    QCOMPARE(settings.Direction, orbivane::kRight);
    QCOMPARE(settings.SourceMode, orbivane::kLastFrame);
    QCOMPARE(settings.FullResolution, false);
    QVERIFY(Find<QPushButton>(*form_, "Option1_0")->isChecked());
    QVERIFY(!Find<QCheckBox>(*form_, "chkFullResolution")->isChecked());
    QVERIFY(Find<QRadioButton>(*form_, "Option2_0")->isChecked());
    QVERIFY(form_->preview().lines().empty());
}

void Form1Test::isAFixedWindowWithACloseButtonOnly()
{
    QCOMPARE(form_->windowTitle(), "Orbivane tool");
    QCOMPARE(form_->size(), QSize(567, 291));
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void Form1Test::placesControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("picPreview") << "picPreview"
                                << "" << QRect(8, 8, 265, 265);
    QTest::newRow("cmdOpen") << "cmdOpen"
                             << "" << QRect(528, 32, 33, 33);
    QTest::newRow("Label10") << "Label10"
                             << "" << QRect(320, 256, 73, 17);
    QTest::newRow("Option1_3") << "Option1_3"
                               << "" << QRect(440, 95, 57, 17);
    QTest::newRow("Option2_1 in Frame1") << "Option2_1"
                                         << "Frame1" << QRect(8, 32, 81, 17);
    QTest::newRow("chkFullResolution") << "chkFullResolution"
                                       << "" << QRect(440, 256, 105, 17);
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

// Added after the rest, it must fit its caption (17 pixels high like the source buttons)
// and keep clear of every other control.
void Form1Test::fullResolutionLiesInFreeSpace()
{
    const auto* box = Find<QCheckBox>(*form_, "chkFullResolution");
    QVERIFY(form_->rect().contains(box->geometry()));
    QVERIFY(box->width() >= box->sizeHint().width());
    for (const QWidget* other : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != box && other->isVisible())
            QVERIFY2(
                !other->geometry().intersects(box->geometry()), qPrintable(other->objectName()));
    }
}

void Form1Test::tabsThroughControlsInOrder()
{
    const QStringList expected {"cmdOpen", "Command1_0", "Command1_1", "cmdPreview", "cmdSave",
        "Option1_0", "Option1_1", "Command4_0", "Command4_1", "Option2_0", "Option2_1", "Option1_2",
        "Option1_3", "chkFullResolution"};
    QWidget* first = Find(*form_, expected.first());
    QStringList order;
    QWidget* widget = first;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(order, expected);
}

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
    QTest::newRow("revolutions + at 255") << "Command4_0"
                                          << "Label13" << 255 << 255;
    QTest::newRow("revolutions __ at 2") << "Command4_1"
                                         << "Label13" << 2 << 1;
    QTest::newRow("revolutions __ at 1") << "Command4_1"
                                         << "Label13" << 1 << 1;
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
    const bool frames = label == "Label4";
    if (frames)
        settings.FrameCount = static_cast<int16_t>(before);
    else
        settings.Revolutions = static_cast<uint8_t>(before);
    Click(*form_, button);
    QCOMPARE(frames ? int {settings.FrameCount} : int {settings.Revolutions}, after);
    QCOMPARE(Caption(*form_, label), QString::number(after));
}

void Form1Test::directionFollowsMouseDown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<bool>("windowEnabled");
    QTest::addColumn<int>("direction");
    QTest::newRow("right button on Up") << "Option1_3" << Qt::RightButton << true << 3;
    QTest::newRow("middle button on Left") << "Option1_1" << Qt::MiddleButton << true << 1;
    QTest::newRow("left button on Down") << "Option1_2" << Qt::LeftButton << true << 2;
    QTest::newRow("disabled window") << "Option1_3" << Qt::RightButton << false << 0;
}

// A press alone, no release: MouseDown sets the direction before any click.
void Form1Test::directionFollowsMouseDown()
{
    QFETCH(QString, button);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(bool, windowEnabled);
    QFETCH(int, direction);
    form_->setEnabled(windowEnabled);
    QTest::mousePress(Find(*form_, button), mouseButton);
    QCOMPARE(form_->state().settings.Direction, direction);
}

void Form1Test::sourceFollowsClicks()
{
    Click(*form_, "Option2_1");
    QCOMPARE(form_->state().settings.SourceMode, orbivane::kSequence);
    QVERIFY(Find<QRadioButton>(*form_, "Option2_1")->isChecked());
    Click(*form_, "Option2_0");
    QCOMPARE(form_->state().settings.SourceMode, orbivane::kLastFrame);
}

void Form1Test::fullResolutionFollowsToggles()
{
    auto* box = Find<QCheckBox>(*form_, "chkFullResolution");
    Click(*form_, "chkFullResolution");
    QVERIFY(form_->state().settings.FullResolution);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(!form_->state().settings.FullResolution);
    QVERIFY(!box->isChecked());
}

void Form1Test::closingClosesFilesAndEndsTheProgram()
{
    QTemporaryDir folder;
    const QString input = folder.filePath("input.ild");
    orbivane::testing::IldaBytes().EndSection().WriteTo(input.toStdString());
    orbivane::FileTable& files = form_->state().files;
    files.OpenInput(orbivane::FileTable::kInput, input.toStdString());
    files
        .OpenOutput(orbivane::FileTable::kSequenceOutput, folder.filePath("half.ild").toStdString())
        .Put(0x49);
    form_->close();
    QCOMPARE(programEnds_, 1);
    QVERIFY(!files.IsOpen(orbivane::FileTable::kInput));
    QVERIFY(!files.IsOpen(orbivane::FileTable::kSequenceOutput));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"input.ild"});
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"

// The window's Laser row against a fake unit on the loopback: the scan, the typed address,
// arming, and every way the output ends.

#include <memory>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "app/form1.h"
#include "app/laser_row.h"
#include "fake_dialogs.h"
#include "form_controls.h"
#include "form_inputs.h"
#include "support/fake_laser_unit.h"
#include "support/idn_decoder.h"

using orbivane::Form1;
using orbivane::testing::Click;
using orbivane::testing::DecodeStream;
using orbivane::testing::FakeDialogs;
using orbivane::testing::FakeLaserUnit;
using orbivane::testing::Find;
using orbivane::testing::StreamEvent;
using orbivane::testing::Type;

namespace {

// The two closing events must be the last ones and in this order, channel before session. The size
// is tested first because it is unsigned: with one event, size() - 2 would wrap round to a huge
// index.
bool Closed(const std::vector<orbivane::testing::Arrival>& arrivals)
{
    const auto stream = DecodeStream(arrivals);
    return stream.events.size() >= 2 && stream.events.back() == StreamEvent::SessionClose &&
        stream.events[stream.events.size() - 2] == StreamEvent::ChannelClose;
}

// Decodes everything received so far, so it stays true once a frame has arrived. Tests wait on it
// before they end the output, so that there is a running stream to close.
bool Streams(const std::vector<orbivane::testing::Arrival>& arrivals)
{
    return !DecodeStream(arrivals).frames.empty();
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so each run has a window, a unit and dialogs of its own. The test object itself
// lives through all of them, and folder_ with it.
class LaserRowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aScanListsTheUnitsLaserServicesAndChoosesTheFirst();
    void aTypedAddressIsChosenAndABadOneTold_data();
    void aTypedAddressIsChosenAndABadOneTold();
    void aTypedUnitIsListedAsAScanListsIt();
    void nothingIsSentUntilTickedAndUntickingCloses();
    void armingNeedsAUnit();
    void anotherUnitUnticksAndCloses();
    void closingTheWindowClosesFirst();
    void aUnitGoneUnticksAndTells();
    void theScanRateReachesAnArmedOutput();
    void theOutputTakesClicksDuringASave();
    void theRowTellsWhereTheOutputGoesAndAFrameThatFlickers();
    void aServiceTheUnitNoLongerHasIsToldAndLeftUnticked();

private:
    void arm();

    // The window is given a reference to the dialogs, so they are declared before it and outlive
    // it even without cleanup().
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<FakeLaserUnit> unit_;
    std::unique_ptr<Form1> form_;
    QTemporaryDir folder_;
    int programEnds_ = 0;
};

void LaserRowTest::init()
{
    dialogs_ = std::make_unique<FakeDialogs>();
    // Service 3 is there to be left out: the scan test expects two entries from these three
    // services.
    unit_ = std::make_unique<FakeLaserUnit>(
        "bench", std::vector<orbivane::testing::FakeService> {{1, 0x80, 0x01, "Left"},
                     {2, 0x80, 0x00, "Right"}, {3, 0x02, 0x00, "Lights"}});
    form_ = std::make_unique<Form1>(*dialogs_);
    // The counter belongs to the shared test object, so a count from an earlier test has to be
    // wiped.
    programEnds_ = 0;
    form_->setProgramEnd([this] { ++programEnds_; });
    // No broadcast leaves the machine: the scan asks the fake unit alone.
    const orbivane::idn::Endpoint unit {0x7F000001, unit_->Port()};
    // The endpoint is captured by value, as the local variable is gone when a scan calls this.
    form_->laserRow().setScanTargets([unit] { return std::vector {unit}; });
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void LaserRowTest::cleanup()
{
    // The window goes first, while the unit and the dialogs it works with still exist.
    form_.reset();
    unit_.reset();
    dialogs_.reset();
}

// Leaves the output armed on service 1, the first of the unit. The address comes before the tick,
// since ticking with no laser chosen is refused.
void LaserRowTest::arm()
{
    Type(*form_, "txtLaserAddress", unit_->Address().c_str());
    Click(*form_, "chkLaserOutput");
    QVERIFY(form_->state().laser.Armed());
}

void LaserRowTest::aScanListsTheUnitsLaserServicesAndChoosesTheFirst()
{
    Click(*form_, "cmdScan");
    const auto* list = Find<QComboBox>(*form_, "cboLaser");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), "bench  01-0a1b2c3d4e5f  1 Left (default)");
    QCOMPARE(list->itemText(1), "bench  01-0a1b2c3d4e5f  2 Right");
    // The tooltip carries the address, which the entry's text does not show.
    QCOMPARE(list->itemData(1, Qt::ToolTipRole).toString(), QString::fromStdString(unit_->Address()));
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(form_->state().chosenLaser);
    QCOMPARE(form_->state().chosenLaser->serviceId, 1);
    // A scan chooses a laser but must not start sending to it.
    QVERIFY(!form_->state().laser.Armed());
}

// The message column also picks the branch in the test: a row with a message expects a refusal, a
// row without one expects the address to be chosen.
void LaserRowTest::aTypedAddressIsChosenAndABadOneTold_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no port") << "127.0.0.1" << "";
    QTest::newRow("port 0") << "127.0.0.1:0"
                            << "bad laser address \"127.0.0.1:0\": the port must be 1 to 65535.";
    QTest::newRow("no host") << ":7255" << "bad laser address \":7255\": no host.";
}

void LaserRowTest::aTypedAddressIsChosenAndABadOneTold()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Type(*form_, "txtLaserAddress", typed);
    const auto* list = Find<QComboBox>(*form_, "cboLaser");
    if (message.isEmpty()) {
        QCOMPARE(list->count(), 1);
        // Listed just as typed and with service id 0, unlike the fake unit's own address, which
        // gives way to its named services.
        QCOMPARE(list->currentText(), typed);
        QCOMPARE(form_->state().chosenLaser->unit.port, orbivane::idn::kPort);
        QCOMPARE(form_->state().chosenLaser->serviceId, 0);
        QVERIFY(dialogs_->messages.isEmpty());
        // It stays in the list through a scan, which adds the unit's services after it.
        Click(*form_, "cmdScan");
        // The typed entry plus the two laser services of the fake unit.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), typed);
        QCOMPARE(list->currentIndex(), 0);
    } else {
        QCOMPARE(list->count(), 0);
        // A refused address leaves nothing chosen, so the output could not be armed with it.
        QVERIFY(!form_->state().chosenLaser);
        QCOMPARE(dialogs_->messages.size(), 1);
        QCOMPARE(dialogs_->messages[0].first, message);
    }
}

void LaserRowTest::aTypedUnitIsListedAsAScanListsIt()
{
    Type(*form_, "txtLaserAddress", unit_->Address().c_str());
    const auto* list = Find<QComboBox>(*form_, "cboLaser");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), "bench  01-0a1b2c3d4e5f  1 Left (default)");
    QCOMPARE(list->itemText(1), "bench  01-0a1b2c3d4e5f  2 Right");
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(form_->state().chosenLaser->serviceId, 1);
    // A scan finds the same services: they are listed once.
    Click(*form_, "cmdScan");
    // Still 2 and not 4, and the choice stays where it was.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentIndex(), 0);
}

void LaserRowTest::nothingIsSentUntilTickedAndUntickingCloses()
{
    Type(*form_, "txtLaserAddress", unit_->Address().c_str());
    // Gives a stream that should not be there time to arrive before the packets are counted.
    QTest::qWait(100);
    // Who the unit is and what services it has, and nothing of a stream.
    QCOMPARE(unit_->Arrivals().size(), size_t {2});
    QCOMPARE(DecodeStream(unit_->Arrivals()).questions, size_t {2});
    Click(*form_, "chkLaserOutput");
    QVERIFY(unit_->WaitFor(Streams));
    Click(*form_, "chkLaserOutput");
    // Disarming shows at once in the state, while the closing packets take their way through the
    // socket and have to be waited for.
    QVERIFY(!form_->state().laser.Armed());
    QVERIFY(unit_->WaitFor(Closed));
    QVERIFY(DecodeStream(unit_->Arrivals()).faults.empty());
}

void LaserRowTest::armingNeedsAUnit()
{
    Click(*form_, "chkLaserOutput");
    // The click ticks the box, and the refusal has to take the tick back.
    QVERIFY(!Find<QCheckBox>(*form_, "chkLaserOutput")->isChecked());
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].first,
        "Choose a laser first: Scan for one, or type its address.");
}

void LaserRowTest::anotherUnitUnticksAndCloses()
{
    Click(*form_, "cmdScan");
    Click(*form_, "chkLaserOutput");
    QVERIFY(unit_->WaitFor(Streams));
    // Entry 1 is service 2 of the same unit: a change of service alone is enough to end the
    // output. The new choice still holds afterwards.
    Find<QComboBox>(*form_, "cboLaser")->setCurrentIndex(1);
    QVERIFY(!form_->state().laser.Armed());
    QVERIFY(!Find<QCheckBox>(*form_, "chkLaserOutput")->isChecked());
    QCOMPARE(form_->state().chosenLaser->serviceId, 2);
    QVERIFY(unit_->WaitFor(Closed));
}

void LaserRowTest::closingTheWindowClosesFirst()
{
    arm();
    QVERIFY(unit_->WaitFor(Streams));
    form_->close();
    QCOMPARE(programEnds_, 1);
    // The window object lives until cleanup(), so these closing packets come from close() and not
    // from its destructor.
    QVERIFY(unit_->WaitFor(Closed));
}

void LaserRowTest::aUnitGoneUnticksAndTells()
{
    arm();
    unit_->FallSilent();
    // Keeps the event loop running while it polls, so that the window can notice the silence; the
    // 10 seconds are only an upper limit.
    QTRY_VERIFY_WITH_TIMEOUT(!form_->state().laser.Armed(), 10000);
    QVERIFY(!Find<QCheckBox>(*form_, "chkLaserOutput")->isChecked());
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].first,
        QString::fromStdString(
            "The laser output stopped: the laser at " + unit_->Address() + " does not answer."));
    // The silent unit still records what reaches it, so the close can be checked although nothing
    // answers.
    QVERIFY(unit_->WaitFor(Closed));
}

void LaserRowTest::theScanRateReachesAnArmedOutput()
{
    arm();
    Type(*form_, "lblScanRateValue", "10000");
    // Looks at the newest frame, as earlier ones were sent at the former rate. One step at 10000
    // points a second lasts 1/10000 s, which is 100 microseconds.
    QVERIFY(unit_->WaitFor([](const auto& arrivals) {
        const auto stream = DecodeStream(arrivals);
        // The picture stood empty: two dark points, a tenth of a millisecond apart at 10000.
        return !stream.frames.empty() && stream.frames.back().duration == 100;
    }));
}

void LaserRowTest::theOutputTakesClicksDuringASave()
{
    arm();
    // Stands in for a save, with the settings locked: Scan goes grey, but the output can still be
    // switched off.
    form_->state().SetEnabled(orbivane::Control::Settings, false);
    QVERIFY(!Find(*form_, "cmdScan")->isEnabled());
    QVERIFY(Find(*form_, "chkLaserOutput")->isEnabled());
    Click(*form_, "chkLaserOutput");
    QVERIFY(!form_->state().laser.Armed());
    form_->state().SetEnabled(orbivane::Control::Settings, true);
}

// A frame of 3000 points at 30 kpps is drawn 10 times a second; at 45 kpps, 15.
void LaserRowTest::theRowTellsWhereTheOutputGoesAndAFrameThatFlickers()
{
    orbivane::testing::IldaBytes bytes;
    bytes.Header(0, 3000, 0, 1);
    // Twelve rows of 250 points, which keeps each coordinate within a byte: the last point, i =
    // 2999, lies at 249, 11.
    for (int i = 0; i < 3000; ++i)
        bytes.Point3D(static_cast<uint8_t>(i % 250), static_cast<uint8_t>(i / 250), 0);
    orbivane::testing::OpenThroughDialog(*dialogs_, *form_,
        orbivane::testing::WriteInput(folder_, "large.ild", bytes.EndSection()));
    const auto* state = Find<QLabel>(*form_, "lblLaserState");
    QCOMPARE(state->text(), QString());
    arm();
    // The %1 stays open here and is filled with the rate in use, 30 and later 45.
    const QString whereTo = QString::fromStdString("Sending to bench at " + unit_->Address()) +
        ", service 1 \"Left\" (default), %1 kpps, 30 frames a second";
    // 3000 points at 30000 a second take 0.1 s, so 10 drawings a second fall short of the 30
    // frames and the warning line is added.
    QCOMPARE(state->text(),
        whereTo.arg(30) +
            "\nthe picture: 3000 points at 30 kpps are drawn 10 times a second: the laser will "
            "flicker");
    Type(*form_, "lblScanRateValue", "45000");
    // At 15 drawings a second the warning is gone, though that is still below 30.
    QTRY_COMPARE(state->text(), whereTo.arg(45));
    Click(*form_, "chkLaserOutput");
    QCOMPARE(state->text(), QString());
}

void LaserRowTest::aServiceTheUnitNoLongerHasIsToldAndLeftUnticked()
{
    Click(*form_, "cmdScan");
    Find<QComboBox>(*form_, "cboLaser")->setCurrentIndex(1);
    // Taken away after the scan, so the window's list still offers service 2 and only a fresh
    // question to the unit can tell that it is gone.
    unit_->SetServices({{1, 0x80, 0x01, "Left"}});
    // Counted just before the click, so that the packets of the scan are left out.
    const size_t asked = unit_->Arrivals().size();
    Click(*form_, "chkLaserOutput");
    QVERIFY(!form_->state().laser.Armed());
    QVERIFY(!Find<QCheckBox>(*form_, "chkLaserOutput")->isChecked());
    QCOMPARE(Find<QLabel>(*form_, "lblLaserState")->text(), QString());
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages[0].first,
        QString::fromStdString("Cannot send: the laser at " + unit_->Address() +
            " has no laser projector service 2: it has service 1 \"Left\" (default)."));
    // Leaves time for a stream to show up; exactly one more packet may have come, the one sent on
    // the tick.
    QTest::qWait(100);
    const auto arrivals = unit_->Arrivals();
    QCOMPARE(arrivals.size(), asked + 1);
    QCOMPARE(arrivals.back().bytes.front(), uint8_t {0x12});
}

QTEST_MAIN(LaserRowTest)
#include "laser_row_test.moc"

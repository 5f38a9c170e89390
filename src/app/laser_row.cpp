/*
 * Fills the row that chooses a laser unit and arms its output. Scanned and typed units end up in
 * one list, and whichever entry becomes current passes through chooseAt to ChooseLaser; the check
 * box passes through setArmed to arm or disarm. Both paths end in showArmed, which reads the
 * shared ToolState back into the box, the timer and the report lines. The list box, choices_ and
 * typed_ run in parallel, so one index must mean the same unit in all three.
 */
#include "app/laser_row.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/typed_number.h"
#include "idn/unit_scan.h"

namespace orbivane {

namespace {

// The row lies below the others; it moves down as the preview area grows. Two lines of
// text below its controls tell of the armed output.
constexpr int kRow = 352;
// Top 352 + 19 = 371 and height 28 end at 399, just above the status line, which starts at 401 in
// a window of the start size.
constexpr QRect kStateLines {8, kRow + 19, 551, 28};
// Typed and stepped in thousands of points per second.
constexpr NumberRange kScanRateSteps {kSlowestScanRate, kFastestScanRate, 1000};
// How soon a unit gone is told while the window waits for the user.
constexpr int kCheckMilliseconds = 100;

// Geometry counts from the parent's corner, so the parent is set first; it also takes ownership of
// the control.
template <typename Control>
Control* Place(Control* control, QWidget& window, const char* name, const QRect& geometry)
{
    control->setParent(&window);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

}  // namespace

LaserRow::LaserRow(QWidget& window, ToolState& state)
    : QObject(&window), state_(state), targets_(&idn::BroadcastTargets)
{
    label_ = Place(new QLabel(QStringLiteral("Laser:")), window, "lblLaser", {8, kRow, 33, 17});
    cboLaser_ = Place(new QComboBox, window, "cboLaser", {44, kRow - 2, 140, 21});
    cmdScan_ = Place(new QPushButton(QStringLiteral("Scan")), window, "cmdScan",
        {187, kRow, 37, 17});
    txtLaserAddress_ = Place(new QLineEdit, window, "txtLaserAddress", {227, kRow, 97, 17});
    txtLaserAddress_->setPlaceholderText(QStringLiteral("host:port"));
    chkLaserOutput_ = Place(new QCheckBox(QStringLiteral("Laser output")), window,
        "chkLaserOutput", {327, kRow, 95, 17});
    lblScanRate_ = Place(new QLabel(QStringLiteral("Scan rate:")), window, "lblScanRate",
        {424, kRow, 55, 17});
    lblScanRateValue_ = Place(new QLineEdit, window, "lblScanRateValue", {480, kRow, 49, 17});
    lblScanRateValue_->setAlignment(Qt::AlignCenter);
    cmdScanRate_[0] = Place(new QPushButton(QStringLiteral("+")), window, "cmdScanRate_0",
        {532, kRow, 17, 17});
    cmdScanRate_[1] = Place(new QPushButton(QStringLiteral("__")), window, "cmdScanRate_1",
        {549, kRow, 17, 17});
    Settings& settings = state_.settings;
    scanRate_ = new TypedNumber(
        *lblScanRateValue_, *cmdScanRate_[0], *cmdScanRate_[1], kScanRateSteps,
        [&settings] { return int {settings.ScanRate}; },
        [this](int rate) { SetScanRate(state_, rate); }, this);
    scanRate_->show();
    lblLaserState_ = Place(new QLabel, window, "lblLaserState", kStateLines);
    lblLaserState_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Runs only while armed: showArmed starts and stops it.
    check_ = new QTimer(this);
    check_->setInterval(kCheckMilliseconds);
    connect(check_, &QTimer::timeout, this, [this] {
        state_.window.CheckLaser();
        showReport();
    });
    // Connected last, so that filling in the controls above calls none of these slots.
    connect(cmdScan_, &QPushButton::clicked, this, &LaserRow::scan);
    connect(txtLaserAddress_, &QLineEdit::editingFinished, this, &LaserRow::takeTypedAddress);
    connect(cboLaser_, &QComboBox::currentIndexChanged, this, &LaserRow::chooseAt);
    connect(chkLaserOutput_, &QCheckBox::toggled, this, &LaserRow::setArmed);
}

// The binding goes first, while the setting it writes still exists.
LaserRow::~LaserRow()
{
    // A deleted child leaves its parent's list, so QObject's destructor does not delete it a
    // second time.
    delete scanRate_;
}

std::vector<const QWidget*> LaserRow::widening() const
{
    return {txtLaserAddress_, lblLaserState_};
}

// The labels are left out, as this list feeds the window's tab order.
std::vector<QWidget*> LaserRow::controls() const
{
    return {cboLaser_, cmdScan_, txtLaserAddress_, chkLaserOutput_, lblScanRateValue_,
        cmdScanRate_[0], cmdScanRate_[1]};
}

void LaserRow::applyTypedValues()
{
    scanRate_->apply();
}

// A scan waits for the answers, about a second, with the window's cursor busy. Entries
// typed stay; the unit chosen stays chosen when it answered again.
void LaserRow::scan()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<idn::Endpoint> targets = targets_();
    const std::vector<LaserChoice> found = ScanForLasers(state_, targets);
    QGuiApplication::restoreOverrideCursor();
    // Typed entries are copied out before the lists are cleared, and go back in ahead of the found
    // ones.
    std::vector<LaserChoice> kept;
    for (size_t i = 0; i < choices_.size(); ++i) {
        if (typed_[i])
            kept.push_back(choices_[i]);
    }
    // Clearing and refilling change the current index; unblocked, each change would call chooseAt
    // with a list half built. The choice is made once, at the end.
    const QSignalBlocker blocker(cboLaser_);
    cboLaser_->clear();
    choices_.clear();
    typed_.clear();
    for (const LaserChoice& choice : kept) {
        addChoice(choice);
        typed_.back() = true;
    }
    for (const LaserChoice& choice : found) {
        // A unit both typed and found is listed once, as typed: with A kept and A and B found, the
        // list is A, B.
        const bool listed = std::any_of(choices_.begin(), choices_.end(),
            [&](const LaserChoice& entry) { return entry.target == choice.target; });
        if (!listed)
            addChoice(choice);
    }
    // The first entry is the fallback, and -1 stands for an empty list.
    int chosen = choices_.empty() ? -1 : 0;
    for (size_t i = 0; i < choices_.size(); ++i) {
        if (choices_[i].target == state_.chosenLaser)
            chosen = static_cast<int>(i);
    }
    cboLaser_->setCurrentIndex(chosen);
    chooseAt(chosen);
}

void LaserRow::takeTypedAddress()
{
    const QString text = txtLaserAddress_->text().trimmed();
    // Leaving the box empty also ends an edit, so this is an ordinary case.
    if (text.isEmpty())
        return;
    // The unit is asked who it is, for at most half a second when it does not answer.
    const std::vector<LaserChoice> typed = TypedLaser(state_, text.toStdString());
    // Text that gave no unit stays in the box, where it can be corrected.
    if (typed.empty())
        return;
    txtLaserAddress_->clear();
    const QSignalBlocker blocker(cboLaser_);
    int chosen = -1;
    for (const LaserChoice& choice : typed) {
        int at = -1;
        for (size_t i = 0; i < choices_.size(); ++i) {
            if (choices_[i].target == choice.target)
                at = static_cast<int>(i);
        }
        // A unit already listed is selected instead of repeated, and its typed mark stays as it
        // was.
        if (at < 0) {
            addChoice(choice);
            typed_.back() = true;
            at = static_cast<int>(choices_.size()) - 1;
        }
        // One text may give several units; the first of them becomes the current one.
        if (chosen < 0)
            chosen = at;
    }
    cboLaser_->setCurrentIndex(chosen);
    chooseAt(chosen);
}

// Appends to all three lists together. The entry starts as not typed; callers that keep it through
// scans set the mark afterwards.
void LaserRow::addChoice(const LaserChoice& choice)
{
    choices_.push_back(choice);
    typed_.push_back(false);
    cboLaser_->addItem(QString::fromStdString(choice.text));
    cboLaser_->setItemData(cboLaser_->count() - 1, QString::fromStdString(choice.address),
        Qt::ToolTipRole);
}

// Called directly as well as by the list box, since its signal is blocked while the list is
// rebuilt. A negative index chooses no unit.
void LaserRow::chooseAt(int index)
{
    ChooseLaser(state_, index < 0 ? std::nullopt
                                  : std::optional(choices_[static_cast<size_t>(index)].target));
    showArmed();
}

void LaserRow::setArmed(bool on)
{
    if (on) {
        // A scan rate still being typed is applied before the output starts.
        applyTypedValues();
        // The unit's service map is asked first, for at most half a second.
        ArmLaser(state_);
    } else {
        DisarmLaser(state_);
    }
    // Arming may fail, so the box is set from the state and not from the click.
    showArmed();
}

void LaserRow::showArmed()
{
    const bool armed = state_.laser.Armed();
    // Without the blocker, correcting the tick here would call setArmed again.
    const QSignalBlocker blocker(chkLaserOutput_);
    chkLaserOutput_->setChecked(armed);
    if (armed)
        check_->start();
    else
        check_->stop();
    showReport();
}

void LaserRow::showReport()
{
    const LaserReport report = ReportLaser(state_);
    const QString text = QString::fromStdString(report.whereTo) +
        (report.note.empty() ? QString() : "\n" + QString::fromStdString(report.note));
    // The timer comes here ten times a second; unchanged text is not set again.
    if (lblLaserState_->text() == text)
        return;
    lblLaserState_->setText(text);
    lblLaserState_->setToolTip(text);  // whole where the window is too narrow
}

// The tick is removed before the message is shown. The reason comes without a full stop, as one is
// added here.
void LaserRow::showStopped(const std::string& why)
{
    showArmed();
    state_.window.ShowMessage("The laser output stopped: " + why + ".", kToolTitle);
}

}  // namespace orbivane

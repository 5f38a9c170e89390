#pragma once

#include <functional>
#include <vector>

#include <QObject>

#include "commands/laser_commands.h"
#include "idn/endpoint.h"
#include "tool/tool_state.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace orbivane {

class TypedNumber;

// The "Laser" row below the preview area: the list of units, Scan, the box for a typed
// address, the "Laser output" check box that arms the output and the Scan rate, and below
// them, while armed, where the output goes and a note on the frames it sent. The output is
// off at start and after every change of unit; a failure of it is told and unticks the box.
class LaserRow : public QObject {
    Q_OBJECT

public:
    // The controls go into window at the row's height, as its direct children.
    LaserRow(QWidget& window, ToolState& state);
    ~LaserRow() override;

    // Where a scan asks: every interface's broadcast address unless set.
    using Targets = std::function<std::vector<idn::Endpoint>()>;
    void setScanTargets(Targets targets) { targets_ = std::move(targets); }

    // In reading order.
    std::vector<QWidget*> controls() const;
    // The box that arms the output, which takes clicks whatever else is disabled, so that the
    // laser can be stopped at any time.
    const QCheckBox* outputBox() const { return chkLaserOutput_; }
    // What widens with the window: the address box, and the lines of the output's state.
    std::vector<const QWidget*> widening() const;
    TypedNumber& scanRate() { return *scanRate_; }

    // The output stopped on its own: the box is unticked, and why is told.
    void showStopped(const std::string& why);
    // A value typed but not yet applied counts.
    void applyTypedValues();

private:
    void scan();
    void takeTypedAddress();
    void addChoice(const LaserChoice& choice);
    void chooseAt(int index);
    void setArmed(bool on);
    void showArmed();
    void showReport();

    ToolState& state_;
    Targets targets_;
    QLabel* label_ = nullptr;
    QComboBox* cboLaser_ = nullptr;
    QPushButton* cmdScan_ = nullptr;
    QLineEdit* txtLaserAddress_ = nullptr;
    QCheckBox* chkLaserOutput_ = nullptr;
    QLabel* lblScanRate_ = nullptr;
    QLineEdit* lblScanRateValue_ = nullptr;
    QPushButton* cmdScanRate_[2] = {};
    TypedNumber* scanRate_ = nullptr;
    QLabel* lblLaserState_ = nullptr;
    QTimer* check_ = nullptr;
    // The entries of the list, in its order: those typed stay through a scan.
    std::vector<LaserChoice> choices_;
    std::vector<bool> typed_;
};

}  // namespace orbivane

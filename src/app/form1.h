#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QWidget>

#include "export/export.h"

#include "tool/tool_state.h"
#include "tool/window_port.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDropEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orbivane {

class Dialogs;
class LaserRow;
class PreviewArea;
class TypedNumber;

// The tool's one window. It owns the state of the run, carries the controls that change
// the settings, and is the window that the commands reach through WindowPort. Controls
// are named as the commands know them; arrays as Command1_0, Option1_3 and so on. Its code
// lies in a file for each concern: the controls' places, the settings they change, the
// commands, and (form1.cpp) the window interface.
class Form1 : public QWidget, public WindowPort {
    Q_OBJECT

public:
    explicit Form1(Dialogs& dialogs, QWidget* parent = nullptr);
    ~Form1() override;

    ToolState& state() { return *state_; }
    TypedNumber& frames() { return *frames_; }
    TypedNumber& revolutions() { return *revolutions_; }
    TypedNumber& frameRate() { return *frameRate_; }
    TypedNumber& frame() { return *frame_; }
    TypedNumber& from() { return *from_; }
    TypedNumber& to() { return *to_; }
    const PreviewArea& preview() const { return *picPreview_; }
    LaserRow& laserRow() { return *laserRow_; }

    // Whether a preview waits for the time of each frame and a save shows no more than a frame
    // a refresh of the screen, as they do unless set; tests that follow every frame turn it
    // off.
    void setPaced(bool paced) { paced_ = paced; }

    // What closing the window does once every file is closed. The default ends the process
    // at once; a replacement must not let a command that runs below the close go on.
    void setProgramEnd(std::function<void()> programEnd) { programEnd_ = std::move(programEnd); }

    // Opens the file as "..." would have, once the event loop runs: for a file named when
    // the program starts.
    void openAtStart(const QString& path);

    void PumpEvents() override;
    void SetEnabled(Control control, bool enabled) override;
    void ShowInputPath(const std::string& path) override;
    void ShowFrameCounter(const std::string& text) override;
    void ShowProgress(const std::string& text) override;
    void ShowPreviewRunning(bool running) override;
    void ClearPreview() override;
    void ShowView(const ProjectedView& view) override;
    void ShowLaserStopped(const std::string& why) override;
    void ShowSaved(const std::string& path) override;
    void ShowFrameNote(const std::string& note) override;
    void ShowMessage(const std::string& prompt, const std::string& title) override;
    void ShowNotice(const std::string& text) override;
    void ShowFindings(const FileFindings& findings) override;
    void Post(std::function<void()> task) override;
    std::optional<std::string> AskOpenFileName(const FileFilter& filter) override;
    std::optional<std::string> AskSaveFileName(std::span<const FileFilter> filters) override;
    std::optional<paths::PathOptions> AskDrawingOptions(const paths::PathOptions& last) override;
    std::optional<TextInput> AskText(
        const TextInput& last, std::span<const std::string> fonts) override;
    std::optional<std::string> AskFixedFileName(const std::string& suggested) override;
    bool AskOpenRepairedCopy(const std::string& told) override;
    Clock::time_point Now() override;
    void WaitUntil(Clock::time_point when) override;
    Clock::duration RefreshInterval() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Shown under Input: while no file is loaded.
    static constexpr char kNoFileCaption[] = "File not selected";

    // The controls and their places (form1_layout.cpp): a new control is made in
    // buildControls, and takes its place in the tab order.
    void setStartSizeAndFont();
    void buildControls();
    QLabel* addLabel(const QString& name, const QRect& geometry, const QString& caption);
    QLabel* addBoxedLabel(const QString& name, const QRect& geometry, Qt::Alignment alignment);
    QLineEdit* addNumberBox(const QString& name, const QRect& geometry);
    QPushButton* addButton(const QString& name, const QRect& geometry, const QString& caption);
    QPushButton* addDirection(int index, const QRect& geometry, const QString& caption);
    QRadioButton* addPivot(int index, const QRect& geometry, const QString& caption);
    QRadioButton* addSource(
        QWidget* frame, int index, const QRect& geometry, const QString& caption);
    QCheckBox* addCheckBox(const QString& name, const QRect& geometry, const QString& caption);
    void keepStartPlaces();
    QRect grownPlace(const QRect& start, int shift) const;
    void placeStatusRow();
    void setTabOrderOfControls();

    // The settings' controls (form1_settings.cpp): what each writes into the settings, their
    // values at start, and when each is enabled.
    void connectSettings();
    void bindNumbers();
    void bindFrameChoice();
    void loadDefaults();
    void enableSettingControls();
    bool isOneFrameControl(const QWidget* control) const;
    bool isRangeControl(const QWidget* control) const;
    void applyTypedValues();
    void setColours(bool on);
    void setBlanked(bool on);
    void showFrameChoice();
    void showLoadedFile(bool loaded);
    void pressDirection(QObject* watched);
    void setDirection(int index);
    void setSourceMode(int index);

    // The commands, their keys and the closing (form1_commands.cpp).
    static void endProcess();
    void connectCommands();
    void addKeys();
    void clickIfEnabled(QPushButton* button);
    void stopRunning();
    void openFile();
    void openText();
    void openFileFromOutside(const QString& path);
    bool takesDrop(const QDropEvent& event) const;
    void togglePreview();
    bool isSecondClickOfStart() const;
    void save();
    void showSaveOutcome(SaveResult result);
    void showFindingsOfFile();
    void showStatusNote(const QString& note, const QString& tip, bool ofFrame);
    void showStatusText();
    bool mayClose();

    Dialogs& dialogs_;
    std::unique_ptr<ToolState> state_;
    bool paced_ = true;
    std::function<void()> programEnd_ = &Form1::endProcess;

    PreviewArea* picPreview_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLineEdit* label4_ = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* statusLine_ = nullptr;  // what the last save wrote, until the progress changes
    QString statusNote_;  // what it says, whole, shortened to fit where it must
    bool statusOfFrame_ = false;  // it tells of the frame drawn
    QLineEdit* label13_ = nullptr;
    QLabel* label14_ = nullptr;
    QLineEdit* label15_ = nullptr;
    QLabel* label16_ = nullptr;
    QLabel* label18_ = nullptr;
    QLineEdit* label17_ = nullptr;
    QLineEdit* label19_ = nullptr;
    QPushButton* cmdOpen_ = nullptr;
    QPushButton* cmdText_ = nullptr;
    QPushButton* cmdPreview_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    std::array<QPushButton*, 2> command1_ {};
    std::array<QPushButton*, 2> command4_ {};
    std::array<QPushButton*, 2> command5_ {};
    std::array<QPushButton*, 2> command6_ {};
    std::array<QPushButton*, 2> command7_ {};
    std::array<QPushButton*, 6> option1_ {};
    std::array<QRadioButton*, 2> option2_ {};
    std::array<QRadioButton*, 2> option3_ {};
    QButtonGroup* option1Group_ = nullptr;
    QButtonGroup* option2Group_ = nullptr;
    QButtonGroup* option3Group_ = nullptr;
    QCheckBox* chkFullResolution_ = nullptr;
    QCheckBox* chkFit_ = nullptr;
    QCheckBox* chkColours_ = nullptr;
    QCheckBox* chkBlanked_ = nullptr;
    QCheckBox* chkLoop_ = nullptr;
    QLineEdit* lblFrameRateValue_ = nullptr;
    std::array<QPushButton*, 2> cmdFrameRate_ {};
    QLabel* lblFindings_ = nullptr;
    QPushButton* cmdFindings_ = nullptr;
    // Where each control beside and below the preview area lies at the start size; they move
    // right or down as the area grows, and the Laser row widens at these.
    std::vector<std::pair<QWidget*, QRect>> startPlaces_;
    std::vector<QRect> wideningStarts_;
    TypedNumber* frames_ = nullptr;
    TypedNumber* revolutions_ = nullptr;
    TypedNumber* frameRate_ = nullptr;
    TypedNumber* frame_ = nullptr;
    TypedNumber* from_ = nullptr;
    TypedNumber* to_ = nullptr;
    LaserRow* laserRow_ = nullptr;

    bool settingsEnabled_ = true;
    QElapsedTimer previewStarted_;  // from the click that started the last preview
    QString savePath_;  // the output named in the running save's dialog
    QString lastSaveFolder_;  // of the last file saved in this run
    FileFindings findings_;  // of the file loaded last, once its check has ended
};

}  // namespace orbivane

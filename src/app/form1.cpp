#include "app/form1.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStringList>
#include <QStyleHints>
#include <QTimer>

#include "app/buttons.h"
#include "app/dialogs.h"
#include "app/dropped_file.h"
#include "app/elided_path.h"
#include "app/preview_area.h"
#include "app/save_name.h"
#include "app/typed_number.h"
#include "commands/open_command.h"
#include "commands/preview_command.h"
#include "commands/save_command.h"
#include "tool/settings.h"

namespace orbivane {

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
    Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
// The start size, also the smallest. The preview area grows with the window: its side is the
// window's width less the controls beside it and 2 pixels, or its height less the rows below
// it, whichever is smaller; at the start size the height decides.
constexpr QSize kClientSize {567, 353};
constexpr QPoint kAreaPlace {8, 8};
constexpr int kWidthBesideArea = 298;
constexpr int kHeightBesideArea = 88;
// Controls from this height on lie in the rows below the preview area and move down as it
// grows; the others lie beside it and move right.
constexpr int kRowsBelowArea = 304;
constexpr char kNoFileCaption[] = "File not selected";

// The fonts the layout was made for; the platform substitutes what it has. The common
// substitutes are wider, and a slight narrowing keeps "Revolutions:" within its label.
QFont WindowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStretch(92);
    return font;
}

QFont OpenButtonFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(13.5);
    font.setBold(true);
    return font;
}

QString FilterText(const FileFilter& filter)
{
    return QString::fromStdString(filter.description + " (" + filter.pattern + ")");
}

// A file of another name may still hold ILDA data; the loader tells.
const QString kAllFilesFilter = QStringLiteral("All files (*)");

std::optional<std::string> ToPath(const std::optional<QString>& answer)
{
    if (!answer)
        return std::nullopt;
    return answer->toStdString();
}

}  // namespace

Form1::Form1(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, kWindowFlags), dialogs_(dialogs), state_(std::make_unique<ToolState>(*this))
{
    setWindowTitle(QString::fromUtf8(kToolTitle));
    setMinimumSize(kClientSize);
    resize(kClientSize);
    setFont(WindowFont());
    buildControls();
    keepStartPlaces();
    setTabOrderOfControls();
    connectControls();
    loadDefaults();
    addKeys();
    setAcceptDrops(true);
}

// A box that loses the focus applies what was typed, also while the window is taken down:
// the bindings go first, while the settings they write still exist.
Form1::~Form1()
{
    delete frames_;
    delete revolutions_;
    delete frameRate_;
    delete frame_;
    delete from_;
    delete to_;
}

// Positions in pixels, those of the source buttons within Frame1; the tab order is set apart.
void Form1::buildControls()
{
    picPreview_ = new PreviewArea(this);
    picPreview_->setObjectName(QStringLiteral("picPreview"));
    picPreview_->move(kAreaPlace);
    label1_ = addBoxedLabel("Label1", {280, 32, 241, 33}, Qt::AlignLeft | Qt::AlignTop);
    label1_->setText(QString::fromUtf8(kNoFileCaption));
    label1_->setWordWrap(true);
    addLabel("Label2", {280, 8, 49, 17}, QStringLiteral("Input:"));
    addLabel("lblFramesInFile", {332, 8, 81, 17}, QStringLiteral("Frames in file:"));
    cmdOpen_ = addButton("cmdOpen", {528, 32, 33, 33}, QStringLiteral("..."));
    cmdOpen_->setFont(OpenButtonFont());
    label3_ = addLabel("Label3", {320, 160, 49, 17}, QStringLiteral("Frames:"));
    label4_ = addNumberBox("Label4", {320, 184, 49, 17});
    command1_[0] = addButton("Command1_0", {376, 176, 17, 17}, QStringLiteral("+"));
    command1_[1] = addButton("Command1_1", {376, 192, 17, 17}, QStringLiteral("__"));
    cmdPreview_ = addButton("cmdPreview", {320, 224, 65, 25}, QStringLiteral("Preview"));
    cmdSave_ = addButton("cmdSave", {472, 224, 65, 25}, QStringLiteral("Save"));
    label10_ = addBoxedLabel("Label10", {320, 256, 113, 17}, Qt::AlignCenter);
    addLabel("Label11", {440, 72, 57, 17}, QStringLiteral("Direction:"));
    option1Group_ = new QButtonGroup(this);
    option1_[0] = addDirection(0, {464, 112, 57, 17}, QStringLiteral(" Right"));
    option1_[1] = addDirection(1, {408, 112, 57, 17}, QStringLiteral("Left"));
    label9_ = addLabel("Label9", {416, 8, 41, 17}, QString());
    addLabel("Label12", {440, 160, 65, 17}, QStringLiteral("Revolutions:"));
    label13_ = addNumberBox("Label13", {440, 184, 49, 17});
    command4_[0] = addButton("Command4_0", {496, 176, 17, 17}, QStringLiteral("+"));
    command4_[1] = addButton("Command4_1", {496, 192, 17, 17}, QStringLiteral("__"));
    auto* frame1 = new QGroupBox(QStringLiteral("Source"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(288, 72, 105, 57);
    option2Group_ = new QButtonGroup(this);
    option2_[0] = addSource(frame1, 0, {8, 16, 81, 17}, QStringLiteral("One frame"));
    option2_[1] = addSource(frame1, 1, {8, 32, 81, 17}, QStringLiteral("Sequence"));
    option1_[2] = addDirection(2, {440, 129, 57, 17}, QStringLiteral("Down"));
    option1_[3] = addDirection(3, {440, 95, 57, 17}, QStringLiteral("Up"));
    // Added later than the rest, each in free space, so that no control moved; all off at start.
    chkFullResolution_ =
        addCheckBox("chkFullResolution", {440, 256, 105, 17}, QStringLiteral("Full resolution"));
    chkColours_ = addCheckBox("chkColours", {280, 280, 65, 17}, QStringLiteral("Colours"));
    chkLoop_ = addCheckBox("chkLoop", {348, 280, 53, 17}, QStringLiteral("Loop"));
    addLabel("lblFrameRate", {406, 280, 63, 17}, QStringLiteral("Frame rate:"));
    lblFrameRateValue_ = addNumberBox("lblFrameRateValue", {472, 280, 41, 17});
    cmdFrameRate_[0] = addButton("cmdFrameRate_0", {520, 280, 17, 17}, QStringLiteral("+"));
    cmdFrameRate_[1] = addButton("cmdFrameRate_1", {537, 280, 17, 17}, QStringLiteral("__"));
    label14_ = addLabel("Label14", {8, 304, 41, 17}, QStringLiteral("Frame:"));
    label15_ = addNumberBox("Label15", {52, 304, 49, 17});
    command5_[0] = addButton("Command5_0", {104, 304, 17, 17}, QStringLiteral("+"));
    command5_[1] = addButton("Command5_1", {121, 304, 17, 17}, QStringLiteral("__"));
    label16_ = addLabel("Label16", {160, 304, 41, 17}, QStringLiteral("From:"));
    label17_ = addNumberBox("Label17", {204, 304, 49, 17});
    command6_[0] = addButton("Command6_0", {256, 304, 17, 17}, QStringLiteral("+"));
    command6_[1] = addButton("Command6_1", {273, 304, 17, 17}, QStringLiteral("__"));
    label18_ = addLabel("Label18", {312, 304, 25, 17}, QStringLiteral("To:"));
    label19_ = addNumberBox("Label19", {340, 304, 49, 17});
    command7_[0] = addButton("Command7_0", {392, 304, 17, 17}, QStringLiteral("+"));
    command7_[1] = addButton("Command7_1", {409, 304, 17, 17}, QStringLiteral("__"));
    addLabel("Label20", {8, 328, 41, 17}, QStringLiteral("About:"));
    option3Group_ = new QButtonGroup(this);
    option3_[0] = addPivot(0, {52, 328, 97, 17}, QStringLiteral("Space centre"));
    option3_[1] = addPivot(1, {152, 328, 105, 17}, QStringLiteral("Picture centre"));
    option1_[4] = addDirection(4, {312, 328, 81, 17}, QStringLiteral("Clockwise"));
    option1_[5] = addDirection(5, {400, 328, 89, 17}, QStringLiteral("Anticlockwise"));
}

QCheckBox* Form1::addCheckBox(const QString& name, const QRect& geometry, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

void Form1::keepStartPlaces()
{
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != picPreview_)
            startPlaces_.emplace_back(control, control->pos());
}

// The area stays square, and the controls keep their places beside its right edge.
void Form1::resizeEvent(QResizeEvent* event)
{
    const int side = std::max(PreviewArea::kStartSide,
        std::min(width() - kWidthBesideArea, height() - kHeightBesideArea));
    picPreview_->setGeometry(QRect(kAreaPlace, QSize(side, side)));
    const int shift = side - PreviewArea::kStartSide;
    for (const auto& [control, place] : startPlaces_)
        control->move(place + (place.y() >= kRowsBelowArea ? QPoint(0, shift) : QPoint(shift, 0)));
    QWidget::resizeEvent(event);
}

QLabel* Form1::addLabel(const QString& name, const QRect& geometry, const QString& caption)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* Form1::addBoxedLabel(const QString& name, const QRect& geometry, Qt::Alignment alignment)
{
    QLabel* label = addLabel(name, geometry, QString());
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAlignment(alignment);
    return label;
}

// Where a number is typed, in the place of a boxed label of the same size.
QLineEdit* Form1::addNumberBox(const QString& name, const QRect& geometry)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QPushButton* Form1::addButton(const QString& name, const QRect& geometry, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// The direction buttons are one exclusive group of push buttons that stay down while
// selected; a press of any mouse button on one is seen before its click.
QPushButton* Form1::addDirection(int index, const QRect& geometry, const QString& caption)
{
    QPushButton* button = addButton(QStringLiteral("Option1_%1").arg(index), geometry, caption);
    button->setCheckable(true);
    option1Group_->addButton(button, index);
    button->installEventFilter(this);
    return button;
}

QRadioButton* Form1::addPivot(int index, const QRect& geometry, const QString& caption)
{
    auto* button = new QRadioButton(caption, this);
    button->setObjectName(QStringLiteral("Option3_%1").arg(index));
    button->setGeometry(geometry);
    option3Group_->addButton(button, index);
    return button;
}

QRadioButton* Form1::addSource(
    QWidget* frame, int index, const QRect& geometry, const QString& caption)
{
    auto* button = new QRadioButton(caption, frame);
    button->setObjectName(QStringLiteral("Option2_%1").arg(index));
    button->setGeometry(geometry);
    option2Group_->addButton(button, index);
    return button;
}

// Reading order: top to bottom, and left to right within a row of controls; the source
// buttons before the direction cross beside them, each number box before its steppers.
void Form1::setTabOrderOfControls()
{
    const std::array<QWidget*, 34> order {cmdOpen_, option2_[0], option2_[1], option1_[3],
        option1_[1], option1_[0], option1_[2], label4_, command1_[0], command1_[1], label13_,
        command4_[0], command4_[1], cmdPreview_, cmdSave_, chkFullResolution_, chkColours_,
        chkLoop_, lblFrameRateValue_, cmdFrameRate_[0], cmdFrameRate_[1], label15_, command5_[0],
        command5_[1], label17_, command6_[0], command6_[1], label19_, command7_[0], command7_[1],
        option3_[0], option3_[1], option1_[4], option1_[5]};
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form1::connectControls()
{
    connect(cmdOpen_, &QPushButton::clicked, this, &Form1::openFile);
    connect(cmdPreview_, &QPushButton::clicked, this, &Form1::togglePreview);
    connect(cmdSave_, &QPushButton::clicked, this, &Form1::save);
    bindNumbers();
    bindFrameChoice();
    connect(option1Group_, &QButtonGroup::idClicked, this, &Form1::setDirection);
    connect(option2Group_, &QButtonGroup::idClicked, this, &Form1::setSourceMode);
    connect(option3Group_, &QButtonGroup::idClicked, this,
        [this](int index) { state_->settings.Pivot = static_cast<uint8_t>(index); });
    connect(chkFullResolution_, &QCheckBox::toggled, this,
        [this](bool on) { state_->settings.FullResolution = on; });
    connect(chkColours_, &QCheckBox::toggled, this, &Form1::setColours);
    connect(chkLoop_, &QCheckBox::toggled, this, [this](bool on) { state_->settings.Loop = on; });
}

void Form1::bindNumbers()
{
    Settings& settings = state_->settings;
    frames_ = new TypedNumber(
        *label4_, *command1_[0], *command1_[1], kFrameRange,
        [&settings] { return int {settings.FrameCount}; },
        [&settings](int frames) { settings.FrameCount = static_cast<int16_t>(frames); }, this);
    revolutions_ = new TypedNumber(
        *label13_, *command4_[0], *command4_[1], kRevolutionRange,
        [&settings] { return int {settings.Revolutions}; },
        [&settings](int turns) { settings.Revolutions = static_cast<uint8_t>(turns); }, this);
    frameRate_ = new TypedNumber(
        *lblFrameRateValue_, *cmdFrameRate_[0], *cmdFrameRate_[1], kFrameRateRange,
        [&settings] { return int {settings.FrameRate}; },
        [&settings](int rate) { settings.FrameRate = static_cast<int16_t>(rate); }, this);
}

// The frame number, From and To take the values of the loaded file, and From and To keep
// each other in order; a frame typed or stepped to is read in as it is chosen.
void Form1::bindFrameChoice()
{
    ToolState& state = *state_;
    Settings& settings = state.settings;
    const auto whileLoaded = [&state](auto range) {
        return [&state, range]() -> std::optional<NumberRange> {
            if (state.loadedFrames == 0)
                return std::nullopt;
            return range();
        };
    };
    frame_ = new TypedNumber(
        *label15_, *command5_[0], *command5_[1],
        whileLoaded([&state] { return FrameNumberRange(state.loadedFrames); }),
        [&settings] { return int {settings.Frame}; },
        [&state](int frame) { ChooseFrameCommand(state, frame); }, this);
    from_ = new TypedNumber(
        *label17_, *command6_[0], *command6_[1],
        whileLoaded([&settings] { return FromRange(settings); }),
        [&settings] { return int {settings.From}; },
        [&settings](int from) { settings.From = from; }, this);
    to_ = new TypedNumber(
        *label19_, *command7_[0], *command7_[1],
        whileLoaded([&state] { return ToRange(state.settings, state.loadedFrames); }),
        [&settings] { return int {settings.To}; }, [&settings](int to) { settings.To = to; }, this);
}

void Form1::loadDefaults()
{
    Settings& settings = state_->settings;
    settings.FrameCount = kDefaultFrames;
    settings.SourceMode = kLastFrame;
    settings.Direction = kRight;
    settings.Revolutions = kDefaultRevolutions;
    settings.FrameRate = kDefaultFrameRate;
    frames_->show();
    frameRate_->show();
    state_->ShowFrameCounter("");
    ShowProgress("");
    revolutions_->show();
    option1_[0]->setChecked(true);
    option2_[0]->setChecked(true);
    settings.Pivot = kAboutSpace;
    option3_[0]->setChecked(true);
    showFrameChoice();
    enableSettingControls();
    state_->SetEnabled(Control::cmdPreview, false);
    state_->SetEnabled(Control::cmdSave, false);
}

// Every button clicks on Return, and the commands have keys of their own. The shortcuts
// are the window's, so that they also come in the event pumps of a running preview.
void Form1::addKeys()
{
    auto* returnClicks = new ReturnClicks(this);
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        returnClicks->watch(*button);
    const auto addShortcut = [this](const QKeySequence& keys, auto handler) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { clickIfEnabled(cmdOpen_); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { clickIfEnabled(cmdSave_); });
    addShortcut(QKeySequence(Qt::Key_Escape), [this] { stopRunning(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
}

void Form1::clickIfEnabled(QPushButton* button)
{
    if (button->isEnabled())
        button->click();
}

// Escape: the Stop of a running save or preview, also right after the click that started it.
void Form1::stopRunning()
{
    if (state_->savePhase != SavePhase::Idle)
        return StopSave(*state_);
    const PreviewPhase phase = state_->previewPhase;
    if ((phase == PreviewPhase::Starting || phase == PreviewPhase::Running) &&
        cmdPreview_->isEnabled())
        ClickPreview(*state_);
}

// Every control but the commands and the preview area; those of the frame count and the
// frame number only for one frame, as a sequence animation has as many frames as the input,
// and those of the range only for a sequence.
void Form1::enableSettingControls()
{
    const bool lastFrame = state_->settings.SourceMode == kLastFrame;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == picPreview_ || control == cmdOpen_ || control == cmdPreview_ ||
            control == cmdSave_)
            continue;
        const bool other = lastFrame ? isRangeControl(control) : isOneFrameControl(control);
        control->setEnabled(settingsEnabled_ && !other);
    }
}

bool Form1::isOneFrameControl(const QWidget* control) const
{
    return control == label3_ || control == label4_ || control == command1_[0] ||
        control == command1_[1] || control == label14_ || control == label15_ ||
        control == command5_[0] || control == command5_[1];
}

bool Form1::isRangeControl(const QWidget* control) const
{
    return control == label16_ || control == label17_ || control == command6_[0] ||
        control == command6_[1] || control == label18_ || control == label19_ ||
        control == command7_[0] || control == command7_[1];
}

// A value typed but not yet applied counts for a command started from the keyboard.
void Form1::applyTypedValues()
{
    frames_->apply();
    revolutions_->apply();
    frameRate_->apply();
    frame_->apply();
    from_->apply();
    to_->apply();
}

// What is shown is drawn again in the colours asked for.
void Form1::setColours(bool on)
{
    state_->settings.Colours = on;
    picPreview_->setColours(on ? LineColours::Laser : LineColours::Green);
}

// The frame number and the range, empty until a file is loaded.
void Form1::showFrameChoice()
{
    frame_->show();
    from_->show();
    to_->show();
}

// Every load sets the last frame and the whole file's range.
void Form1::showLoadedFile(bool loaded)
{
    if (loaded)
        ChooseWholeFile(state_->settings, state_->loadedFrames);
    showFrameChoice();
}

void Form1::pressDirection(QObject* watched)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const int index = option1Group_->id(button);
    // A disabled control takes no press, though its window still passes it the event.
    if (index >= 0 && button->isEnabled())
        setDirection(index);
}

void Form1::setDirection(int index)
{
    state_->settings.Direction = static_cast<uint8_t>(index);
}

void Form1::setSourceMode(int index)
{
    state_->settings.SourceMode = static_cast<uint8_t>(index);
    enableSettingControls();
}

void Form1::openFile()
{
    showLoadedFile(OpenCommand(*state_));
}

void Form1::openAtStart(const QString& path)
{
    // Made whole here as the open dialog makes a chosen path whole.
    const QString whole = QFileInfo(path).absoluteFilePath();
    QTimer::singleShot(0, this, [this, whole] { openFileFromOutside(whole); });
}

// As if the path had been chosen through "...", so only while "..." takes clicks.
void Form1::openFileFromOutside(const QString& path)
{
    if (cmdOpen_->isEnabled())
        showLoadedFile(OpenFileCommand(*state_, path.toStdString()));
}

// Only as a copy: a source told that its file was moved may delete it.
bool Form1::takesDrop(const QDropEvent& event) const
{
    return cmdOpen_->isEnabled() && event.possibleActions().testFlag(Qt::CopyAction) &&
        DroppedFile(event.mimeData()).has_value();
}

void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void Form1::dragMoveEvent(QDragMoveEvent* event)
{
    if (takesDrop(*event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The load waits for the event loop, so that the drag ends at once rather than after it.
void Form1::dropEvent(QDropEvent* event)
{
    if (!takesDrop(*event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const QString path = *DroppedFile(event->mimeData());
    QTimer::singleShot(0, this, [this, path] { openFileFromOutside(path); });
}

// A click that starts a preview returns only when the preview has ended; the focus is then
// on Preview, so that Return starts it again. A double click is taken as its first click:
// the second does not stop the preview that the first one started.
void Form1::togglePreview()
{
    if (isSecondClickOfStart())
        return;
    const bool starts =
        state_->previewPhase == PreviewPhase::Idle && state_->savePhase == SavePhase::Idle;
    if (starts) {
        applyTypedValues();
        previewStarted_.start();
    }
    ClickPreview(*state_);
    if (starts)
        cmdPreview_->setFocus();
}

bool Form1::isSecondClickOfStart() const
{
    return previewStarted_.isValid() &&
        previewStarted_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// The focus goes back where it was, which a save takes away by disabling it.
void Form1::save()
{
    applyTypedValues();
    QWidget* focused = focusWidget();
    savePath_.clear();
    const SaveResult result = SaveCommand(*state_);
    showSaveOutcome(result);
    if (focused != nullptr && focused->isEnabled())
        focused->setFocus();
}

// Told where the progress shows until the next command; a cancel leaves the label alone.
void Form1::showSaveOutcome(SaveResult result)
{
    switch (result) {
    case SaveResult::Written:
        lastSaveFolder_ = QFileInfo(savePath_).absolutePath();
        return showProgressNote(
            QStringLiteral("Saved ") + QFileInfo(savePath_).fileName(), savePath_);
    case SaveResult::Stopped:
        return ShowProgress("Save stopped");
    case SaveResult::Failed:
    case SaveResult::Refused:
        return ShowProgress("Save failed");
    case SaveResult::Cancelled:
        return;
    }
}

// A note too long for the label loses its middle, with half an "x" to spare at either end
// as a framed label keeps; the tooltip holds the whole.
void Form1::showProgressNote(const QString& note, const QString& whole)
{
    const int room =
        label10_->contentsRect().width() - label10_->fontMetrics().horizontalAdvance(u'x');
    label10_->setText(label10_->fontMetrics().elidedText(note, Qt::ElideMiddle, room));
    label10_->setToolTip(whole);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        pressDirection(watched);
    return QWidget::eventFilter(watched, event);
}

// The close may come inside a load, preview or export; none of them may go on after it.
// A running save is stopped only when the user says so.
void Form1::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    StopSave(*state_);
    state_->files.CloseAll();
    programEnd_();
    event->accept();
}

bool Form1::mayClose()
{
    return state_->savePhase != SavePhase::Running ||
        dialogs_.ask(this,
            QStringLiteral("A save is running. Stop it and close the window? The file is then "
                           "not written, and a file it would have replaced stays as it is."),
            QString::fromUtf8(kToolTitle), QStringLiteral("Stop and close"),
            QStringLiteral("Go on saving"));
}

void Form1::endProcess()
{
    std::_Exit(EXIT_SUCCESS);
}

void Form1::PumpEvents()
{
    QCoreApplication::processEvents();
}

void Form1::SetEnabled(Control control, bool enabled)
{
    switch (control) {
    case Control::Settings:
        settingsEnabled_ = enabled;
        return enableSettingControls();
    case Control::cmdOpen:
        return cmdOpen_->setEnabled(enabled);
    case Control::cmdPreview:
        return cmdPreview_->setEnabled(enabled);
    case Control::cmdSave:
        return cmdSave_->setEnabled(enabled);
    }
}

// A long path is shown with its middle left out; the whole of it is in the tooltip.
void Form1::ShowInputPath(const std::string& path)
{
    label1_->setText(path.empty() ? QString::fromUtf8(kNoFileCaption)
                                  : ElidedToFit(*label1_, QString::fromStdString(path)));
    label1_->setToolTip(QString::fromStdString(path));
}

void Form1::ShowFrameCounter(const std::string& text)
{
    label9_->setText(QString::fromStdString(text));
}

void Form1::ShowProgress(const std::string& text)
{
    label10_->setText(QString::fromStdString(text));
    label10_->setToolTip(QString());
}

void Form1::ShowPreviewRunning(bool running)
{
    cmdPreview_->setText(running ? QStringLiteral("Stop") : QStringLiteral("Preview"));
}

void Form1::ClearPreview()
{
    picPreview_->clear();
}

void Form1::ShowView(const ProjectedView& view)
{
    picPreview_->addView(view);
}

void Form1::ShowMessage(const std::string& prompt, const std::string& title)
{
    dialogs_.showMessage(this, QString::fromStdString(prompt), QString::fromStdString(title));
}

std::optional<std::string> Form1::AskOpenFileName(const FileFilter& filter)
{
    return ToPath(dialogs_.openFileName(this, FilterText(filter) + ";;" + kAllFilesFilter));
}

std::optional<std::string> Form1::AskSaveFileName(std::span<const FileFilter> filters)
{
    QStringList texts;
    for (const FileFilter& filter : filters)
        texts.append(FilterText(filter));
    const auto answer = dialogs_.saveFileName(this, texts.join(QStringLiteral(";;")),
        SuggestedSavePath(state_->settings, lastSaveFolder_, state_->loadedFrames));
    if (!answer)
        return std::nullopt;
    savePath_ = WithSuffixOf(answer->path, answer->filter);
    return savePath_.toStdString();
}

WindowPort::Clock::time_point Form1::Now()
{
    return Clock::now();
}

// No events are handled during the wait, as between two views.
void Form1::WaitUntil(Clock::time_point when)
{
    if (paced_)
        std::this_thread::sleep_until(when);
}

}  // namespace orbivane

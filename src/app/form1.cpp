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
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>

#include "app/buttons.h"
#include "app/dialogs.h"
#include "app/dropped_file.h"
#include "app/elided_path.h"
#include "app/preview_area.h"
#include "app/save_name.h"
#include "commands/open_command.h"
#include "commands/preview_command.h"
#include "commands/save_command.h"
#include "tool/settings.h"

namespace orbivane {

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
    Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
// The start size, also the smallest. The preview area grows with the window: its side is the
// window's width less the controls beside it and 2 pixels, or its height less 40 pixels,
// whichever is smaller; at the start size the height decides.
constexpr QSize kClientSize {567, 305};
constexpr QPoint kAreaPlace {8, 8};
constexpr int kWidthBesideArea = 298;
constexpr int kHeightBesideArea = 40;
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
    repeatSteppers();
    addKeys();
    setAcceptDrops(true);
}

// Controls in tab order; positions in pixels, those of the source buttons within Frame1.
void Form1::buildControls()
{
    picPreview_ = new PreviewArea(this);
    picPreview_->setObjectName(QStringLiteral("picPreview"));
    picPreview_->move(kAreaPlace);
    label1_ = addBoxedLabel("Label1", {280, 32, 241, 33}, Qt::AlignLeft | Qt::AlignTop);
    label1_->setText(QString::fromUtf8(kNoFileCaption));
    label1_->setWordWrap(true);
    addLabel("Label2", {280, 8, 49, 17}, QStringLiteral("Input:"));
    cmdOpen_ = addButton("cmdOpen", {528, 32, 33, 33}, QStringLiteral("..."));
    cmdOpen_->setFont(OpenButtonFont());
    addLabel("Label3", {320, 160, 49, 17}, QStringLiteral("Frames:"));
    label4_ = addBoxedLabel("Label4", {320, 184, 49, 17}, Qt::AlignCenter);
    command1_[0] = addButton("Command1_0", {376, 176, 17, 17}, QStringLiteral("+"));
    command1_[1] = addButton("Command1_1", {376, 192, 17, 17}, QStringLiteral("__"));
    cmdPreview_ = addButton("cmdPreview", {320, 224, 65, 25}, QStringLiteral("Preview"));
    cmdSave_ = addButton("cmdSave", {472, 224, 65, 25}, QStringLiteral("Save"));
    label10_ = addBoxedLabel("Label10", {320, 256, 73, 17}, Qt::AlignCenter);
    addLabel("Label11", {440, 72, 57, 17}, QStringLiteral("Direction:"));
    option1Group_ = new QButtonGroup(this);
    option1_[0] = addDirection(0, {464, 112, 57, 17}, QStringLiteral(" Right"));
    option1_[1] = addDirection(1, {408, 112, 57, 17}, QStringLiteral("Left"));
    label9_ = addLabel("Label9", {416, 8, 41, 17}, QString());
    addLabel("Label12", {440, 160, 65, 17}, QStringLiteral("Revolutions:"));
    label13_ = addBoxedLabel("Label13", {440, 184, 49, 17}, Qt::AlignCenter);
    command4_[0] = addButton("Command4_0", {496, 176, 17, 17}, QStringLiteral("+"));
    command4_[1] = addButton("Command4_1", {496, 192, 17, 17}, QStringLiteral("__"));
    auto* frame1 = new QGroupBox(QStringLiteral("Source"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(288, 72, 105, 57);
    option2Group_ = new QButtonGroup(this);
    option2_[0] = addSource(frame1, 0, {8, 16, 81, 17}, QStringLiteral("Last frame"));
    option2_[1] = addSource(frame1, 1, {8, 32, 81, 17}, QStringLiteral("Sequence"));
    option1_[2] = addDirection(2, {440, 129, 57, 17}, QStringLiteral("Down"));
    option1_[3] = addDirection(3, {440, 95, 57, 17}, QStringLiteral("Up"));
    // Added later than the rest, each in free space, so that no control moved; all off at start.
    chkFullResolution_ =
        addCheckBox("chkFullResolution", {440, 256, 105, 17}, QStringLiteral("Full resolution"));
    chkColours_ = addCheckBox("chkColours", {280, 280, 65, 17}, QStringLiteral("Colours"));
    chkLoop_ = addCheckBox("chkLoop", {348, 280, 53, 17}, QStringLiteral("Loop"));
    addLabel("lblFrameRate", {406, 280, 63, 17}, QStringLiteral("Frame rate:"));
    lblFrameRateValue_ = addBoxedLabel("lblFrameRateValue", {472, 280, 41, 17}, Qt::AlignCenter);
    cmdFrameRate_[0] = addButton("cmdFrameRate_0", {520, 280, 17, 17}, QStringLiteral("+"));
    cmdFrameRate_[1] = addButton("cmdFrameRate_1", {537, 280, 17, 17}, QStringLiteral("__"));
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
        control->move(place + QPoint(shift, 0));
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

QRadioButton* Form1::addSource(
    QWidget* frame, int index, const QRect& geometry, const QString& caption)
{
    auto* button = new QRadioButton(caption, frame);
    button->setObjectName(QStringLiteral("Option2_%1").arg(index));
    button->setGeometry(geometry);
    option2Group_->addButton(button, index);
    return button;
}

void Form1::setTabOrderOfControls()
{
    const std::array<QWidget*, 18> order {cmdOpen_, command1_[0], command1_[1], cmdPreview_,
        cmdSave_, option1_[0], option1_[1], command4_[0], command4_[1], option2_[0], option2_[1],
        option1_[2], option1_[3], chkFullResolution_, chkColours_, chkLoop_, cmdFrameRate_[0],
        cmdFrameRate_[1]};
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form1::connectControls()
{
    connect(cmdOpen_, &QPushButton::clicked, this, &Form1::openFile);
    connect(cmdPreview_, &QPushButton::clicked, this, &Form1::togglePreview);
    connect(cmdSave_, &QPushButton::clicked, this, &Form1::save);
    for (int i = 0; i < 2; ++i) {
        connect(command1_[i], &QPushButton::clicked, this, [this, i] { stepFrameCount(i); });
        connect(command4_[i], &QPushButton::clicked, this, [this, i] { stepRevolutions(i); });
        connect(cmdFrameRate_[i], &QPushButton::clicked, this, [this, i] { stepFrameRate(i); });
    }
    connect(option1Group_, &QButtonGroup::idClicked, this, &Form1::setDirection);
    connect(option2Group_, &QButtonGroup::idClicked, this, &Form1::setSourceMode);
    connect(chkFullResolution_, &QCheckBox::toggled, this,
        [this](bool on) { state_->settings.FullResolution = on; });
    connect(chkColours_, &QCheckBox::toggled, this, &Form1::setColours);
    connect(chkLoop_, &QCheckBox::toggled, this, [this](bool on) { state_->settings.Loop = on; });
}

void Form1::loadDefaults()
{
    Settings& settings = state_->settings;
    settings.FrameCount = kDefaultFrames;
    settings.SourceMode = kLastFrame;
    settings.Direction = kRight;
    settings.Revolutions = kDefaultRevolutions;
    settings.FrameRate = kDefaultFrameRate;
    label4_->setNum(settings.FrameCount);
    lblFrameRateValue_->setNum(settings.FrameRate);
    state_->ShowFrameCounter("");
    ShowProgress("");
    label13_->setNum(settings.Revolutions);
    option1_[0]->setChecked(true);
    option2_[0]->setChecked(true);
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
    addShortcut(QKeySequence(Qt::Key_Escape), [this] { stopPreview(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
}

void Form1::repeatSteppers()
{
    for (QPushButton* stepper : {command1_[0], command1_[1], command4_[0], command4_[1],
             cmdFrameRate_[0], cmdFrameRate_[1]})
        RepeatLikeASpinBox(*stepper);
}

void Form1::clickIfEnabled(QPushButton* button)
{
    if (button->isEnabled())
        button->click();
}

void Form1::stopPreview()
{
    const PreviewPhase phase = state_->previewPhase;
    if (phase == PreviewPhase::Starting || phase == PreviewPhase::Running)
        clickIfEnabled(cmdPreview_);
}

void Form1::stepFrameCount(int index)
{
    StepFrameCount(state_->settings, index);
    label4_->setNum(state_->settings.FrameCount);
}

void Form1::stepRevolutions(int index)
{
    StepRevolutions(state_->settings, index);
    label13_->setNum(state_->settings.Revolutions);
}

void Form1::stepFrameRate(int index)
{
    StepFrameRate(state_->settings, index);
    lblFrameRateValue_->setNum(state_->settings.FrameRate);
}

// What is shown is drawn again in the colours asked for.
void Form1::setColours(bool on)
{
    state_->settings.Colours = on;
    picPreview_->setColours(on ? LineColours::Laser : LineColours::Green);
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
}

void Form1::openFile()
{
    OpenCommand(*state_);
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
        OpenFileCommand(*state_, path.toStdString());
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

void Form1::togglePreview()
{
    ClickPreview(*state_);
}

void Form1::save()
{
    SaveCommand(*state_);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        pressDirection(watched);
    return QWidget::eventFilter(watched, event);
}

// The close may come inside a load, preview or export; none of them may go on after it.
void Form1::closeEvent(QCloseEvent* event)
{
    state_->files.CloseAll();
    programEnd_();
    event->accept();
}

void Form1::endProcess()
{
    std::_Exit(EXIT_SUCCESS);
}

QWidget* Form1::widget(Control control)
{
    switch (control) {
    case Control::Form1:
        return this;
    case Control::cmdOpen:
        return cmdOpen_;
    case Control::cmdPreview:
        return cmdPreview_;
    case Control::cmdSave:
        return cmdSave_;
    }
    return this;
}

void Form1::PumpEvents()
{
    QCoreApplication::processEvents();
}

void Form1::SetEnabled(Control control, bool enabled)
{
    widget(control)->setEnabled(enabled);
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

std::optional<std::string> Form1::AskSaveFileName(const FileFilter& filter)
{
    const auto path =
        dialogs_.saveFileName(this, FilterText(filter), SuggestedSavePath(state_->settings));
    if (!path)
        return std::nullopt;
    return WithIldaSuffix(*path).toStdString();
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

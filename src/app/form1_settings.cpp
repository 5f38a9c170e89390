// The settings' controls: the typed numbers and their steppers, the choice of frame and range,
// the button groups and check boxes, their values at start, and which of them are enabled.

#include "app/form1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/laser_row.h"
#include "app/preview_area.h"
#include "app/typed_number.h"
#include "commands/laser_commands.h"
#include "commands/open_command.h"
#include "tool/settings.h"

namespace orbivane {

void Form1::connectSettings()
{
    bindNumbers();
    bindFrameChoice();
    connect(option1Group_, &QButtonGroup::idClicked, this, &Form1::setDirection);
    connect(option2Group_, &QButtonGroup::idClicked, this, &Form1::setSourceMode);
    connect(option3Group_, &QButtonGroup::idClicked, this,
        [this](int index) { state_->settings.Pivot = static_cast<uint8_t>(index); });
    connect(chkFullResolution_, &QCheckBox::toggled, this,
        [this](bool on) { state_->settings.FullResolution = on; });
    connect(chkFit_, &QCheckBox::toggled, this, [this](bool on) { state_->settings.Fit = on; });
    connect(chkColours_, &QCheckBox::toggled, this, &Form1::setColours);
    connect(chkBlanked_, &QCheckBox::toggled, this, &Form1::setBlanked);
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
        [this](int rate) {
            state_->settings.FrameRate = static_cast<int16_t>(rate);
            SetLaserFrameRate(*state_);
        },
        this);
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

// Every control but the commands and the preview area; those of the frame count and the
// frame number only for one frame, as a sequence animation has as many frames as the input,
// and those of the range only for a sequence.
void Form1::enableSettingControls()
{
    const bool lastFrame = state_->settings.SourceMode == kLastFrame;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The laser can be disarmed whatever runs.
        if (control == picPreview_ || control == cmdOpen_ || control == cmdPreview_ ||
            control == cmdSave_ || control == laserRow_->outputBox())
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
    laserRow_->applyTypedValues();
}

// What is shown is drawn again in the colours asked for.
void Form1::setColours(bool on)
{
    state_->settings.Colours = on;
    picPreview_->setColours(on ? LineColours::Laser : LineColours::Green);
}

// What is shown is drawn again, with its dark moves or without.
void Form1::setBlanked(bool on)
{
    state_->settings.Blanked = on;
    picPreview_->setDarkMoves(on);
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

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        pressDirection(watched);
    return QWidget::eventFilter(watched, event);
}

}  // namespace orbivane

// The window made and taken down, and what the commands reach it through: the window
// interface.

#include "app/form1.h"

#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include "app/dialogs.h"
#include "app/elided_path.h"
#include "app/laser_row.h"
#include "app/preview_area.h"
#include "app/save_name.h"
#include "app/typed_number.h"

namespace orbivane {

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
    Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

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
    setStartSizeAndFont();
    buildControls();
    keepStartPlaces();
    setTabOrderOfControls();
    connectCommands();
    connectSettings();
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
    delete laserRow_;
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
        // A text is opened as a file is, and waits while "..." waits.
        cmdText_->setEnabled(enabled);
        return cmdOpen_->setEnabled(enabled);
    case Control::cmdPreview:
        return cmdPreview_->setEnabled(enabled);
    case Control::cmdSave:
        // A repaired copy is saved as Save saves, and waits while Save waits.
        cmdFindings_->setEnabled(enabled);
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

// What the status line says of the last save holds until the progress changes.
void Form1::ShowProgress(const std::string& text)
{
    label10_->setText(QString::fromStdString(text));
    label10_->setToolTip(QString());
    showStatusNote(QString(), QString(), false);
}

void Form1::showStatusNote(const QString& note, const QString& tip, bool ofFrame)
{
    statusNote_ = note;
    statusOfFrame_ = ofFrame;
    statusLine_->setToolTip(tip);
    showStatusText();
}

// A note too long for the status line loses its middle.
void Form1::showStatusText()
{
    const int room = statusLine_->contentsRect().width() - 2 * statusLine_->indent();
    statusLine_->setText(statusLine_->fontMetrics().elidedText(statusNote_, Qt::ElideMiddle, room));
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

void Form1::ShowLaserStopped(const std::string& why)
{
    laserRow_->showStopped(why);
}

void Form1::ShowSaved(const std::string& path)
{
    const QString whole = QString::fromStdString(path);
    showStatusNote(QStringLiteral("Saved ") + QFileInfo(whole).fileName(), whole, false);
}

// A note of the frame goes with the next frame drawn, one of a save stays. Its tooltip holds
// it whole, for a status line too narrow for it.
void Form1::ShowFrameNote(const std::string& note)
{
    if (!note.empty())
        showStatusNote(QString::fromStdString(note), QString::fromStdString(note), true);
    else if (statusOfFrame_)
        showStatusNote(QString(), QString(), false);
}

void Form1::ShowMessage(const std::string& prompt, const std::string& title)
{
    dialogs_.showMessage(this, QString::fromStdString(prompt), QString::fromStdString(title));
}

void Form1::ShowNotice(const std::string& text)
{
    ShowMessage(text, kToolTitle);
}

void Form1::ShowFindings(const FileFindings& findings)
{
    findings_ = findings;
    const int rules = findings.rulesBroken;
    lblFindings_->setText(QStringLiteral("This file breaks %1 %2 of the format")
                              .arg(rules)
                              .arg(rules == 1 ? QStringLiteral("rule") : QStringLiteral("rules")));
    lblFindings_->setVisible(rules > 0);
    cmdFindings_->setVisible(rules > 0);
    placeStatusRow();
}

// Queued to the window's own thread; dropped if the window goes first.
void Form1::Post(std::function<void()> task)
{
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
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

std::optional<paths::PathOptions> Form1::AskDrawingOptions(const paths::PathOptions& last)
{
    return dialogs_.drawingOptions(this, last);
}

std::optional<TextInput> Form1::AskText(const TextInput& last, std::span<const std::string> fonts)
{
    QStringList names;
    for (const std::string& font : fonts)
        names.append(QString::fromStdString(font));
    return dialogs_.text(this, last, names);
}

// In the folder that Save would start in, with the ILDA filter alone.
std::optional<std::string> Form1::AskFixedFileName(const std::string& suggested)
{
    const QString folder = lastSaveFolder_.isEmpty()
        ? QFileInfo(QString::fromStdString(state_->settings.InputPath)).absolutePath()
        : lastSaveFolder_;
    const QString filter = FilterText(kIldaFilter);
    const auto answer =
        dialogs_.saveFileName(this, filter, QDir(folder).filePath(QString::fromStdString(suggested)));
    if (!answer)
        return std::nullopt;
    return WithSuffixOf(answer->path, answer->filter).toStdString();
}

// Closing the question keeps the file.
bool Form1::AskOpenRepairedCopy(const std::string& told)
{
    return dialogs_.ask(this, QString::fromStdString(told), QString::fromUtf8(kToolTitle),
        QStringLiteral("Open"), QStringLiteral("Keep this file"), Tone::Question);
}

WindowPort::Clock::time_point Form1::Now()
{
    return Clock::now();
}

// One refresh of the screen the window is on; 60 a second where the screen does not say.
WindowPort::Clock::duration Form1::RefreshInterval()
{
    if (!paced_)
        return {};
    const QScreen* shownOn = screen();
    const qreal rate =
        shownOn != nullptr && shownOn->refreshRate() >= 1.0 ? shownOn->refreshRate() : 60.0;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

// No events are handled during the wait, as between two views.
void Form1::WaitUntil(Clock::time_point when)
{
    if (paced_)
        std::this_thread::sleep_until(when);
}

}  // namespace orbivane

// The commands: "...", Preview and Save with their keys, files dropped or named at start, and
// the closing of the window.

#include "app/form1.h"

#include <cstdlib>
#include <functional>

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include "app/buttons.h"
#include "app/dialogs.h"
#include "app/dropped_file.h"
#include "commands/findings_command.h"
#include "commands/laser_commands.h"
#include "commands/open_command.h"
#include "commands/preview_command.h"
#include "commands/save_command.h"

namespace orbivane {

namespace {

// Runs an action, on the next turn of the event loop, once the window it watches is first
// shown on the screen, and then goes.
class OnceExposed : public QObject {
public:
    OnceExposed(QWindow* window, QObject* context, std::function<void()> action)
        : QObject(window), context_(context), action_(std::move(action))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, context_, std::move(action_));
            deleteLater();
        }
        return false;
    }

private:
    QObject* context_;
    std::function<void()> action_;
};

}  // namespace

void Form1::connectCommands()
{
    connect(cmdOpen_, &QPushButton::clicked, this, &Form1::openFile);
    connect(cmdText_, &QPushButton::clicked, this, &Form1::openText);
    connect(cmdPreview_, &QPushButton::clicked, this, &Form1::togglePreview);
    connect(cmdSave_, &QPushButton::clicked, this, &Form1::save);
    connect(cmdFindings_, &QPushButton::clicked, this, &Form1::showFindingsOfFile);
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
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), [this] { clickIfEnabled(cmdText_); });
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

// A loaded file is checked beside the window, which shows what it breaks once the check ends.
void Form1::openFile()
{
    const bool loaded = OpenCommand(*state_);
    showLoadedFile(loaded);
    if (loaded)
        CheckLoadedFile(*state_);
}

// A text is no file to check, but the findings of the file before it go.
void Form1::openText()
{
    const bool loaded = TextCommand(*state_);
    showLoadedFile(loaded);
    if (loaded)
        CheckLoadedFile(*state_);
}

// A message about the file then opens over the window: before the window is on the screen,
// the system has not placed it, and a message would open where the window is not.
void Form1::openAtStart(const QString& path)
{
    // Made whole here as the open dialog makes a chosen path whole.
    const QString whole = QFileInfo(path).absoluteFilePath();
    const auto open = [this, whole] { openFileFromOutside(whole); };
    if (isVisible() && windowHandle() != nullptr && !windowHandle()->isExposed())
        new OnceExposed(windowHandle(), this, open);
    else
        QTimer::singleShot(0, this, open);
}

// As if the path had been chosen through "...", so only while "..." takes clicks.
void Form1::openFileFromOutside(const QString& path)
{
    if (!cmdOpen_->isEnabled())
        return;
    const bool loaded = OpenFileCommand(*state_, path.toStdString());
    showLoadedFile(loaded);
    if (loaded)
        CheckLoadedFile(*state_);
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

// Told until the progress changes: a stop or a failure in the progress label, a file written
// in the status line; a cancel leaves both alone.
void Form1::showSaveOutcome(SaveResult result)
{
    switch (result) {
    case SaveResult::Written:
        lastSaveFolder_ = QFileInfo(savePath_).absolutePath();
        return ShowSaved(savePath_.toStdString());
    case SaveResult::Stopped:
        return ShowProgress("Save stopped");
    case SaveResult::Failed:
    case SaveResult::Refused:
        return ShowProgress("Save failed");
    case SaveResult::Cancelled:
        return;
    }
}

// The findings as --check tells them, errors first, and the repaired copy on the user's word;
// the copy opens as any file when the user asks for it.
void Form1::showFindingsOfFile()
{
    const FindingsTold findings = FindingsInOrder(findings_);
    QString told = lblFindings_->text() + u':';
    for (const std::string& line : findings.lines)
        told += QStringLiteral("\n") + QString::fromStdString(line);
    if (!dialogs_.ask(this, told, QString::fromUtf8(kToolTitle),
            QStringLiteral("Save a repaired copy..."), QStringLiteral("Close"),
            findings.anyError ? Tone::Warning : Tone::Information))
        return;
    if (const auto copy = SaveRepairedCopy(*state_))
        openFileFromOutside(QString::fromStdString(*copy));
}

// The close may come inside a load, preview or export; none of them may go on after it.
// A running save is stopped only when the user says so.
void Form1::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    DisarmLaser(*state_);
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
            QStringLiteral("Go on saving"), Tone::Question);
}

void Form1::endProcess()
{
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace orbivane

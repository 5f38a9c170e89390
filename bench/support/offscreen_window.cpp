/*
 * Drives the real Form1 from a benchmark: widgets are found by object name and clicked, while a
 * Dialogs implementation returns answers set beforehand. Loading and saving first store the path
 * that the dialog will give, then click, then turn any message the window showed into an
 * exception. The application, the dialogs and the form live together in Parts, whose member order
 * fixes the order in which they are made and destroyed. The timed sections hold the click or the
 * edit, not the search for the widget or the checks afterwards.
 */
#include "support/offscreen_window.h"

#include <optional>
#include <stdexcept>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs.h"
#include "app/form1.h"
#include "support/stopwatch.h"

namespace orbivane::bench {

namespace {

class AnsweringDialogs : public Dialogs {
public:
    std::optional<QString> openFileName(QWidget*, const QString&) override { return openPath; }
    std::optional<SaveAnswer> saveFileName(QWidget*, const QString& filter, const QString&) override
    {
        // The first filter of the list counts as the selected one: "A (*.a);;B (*.b)" answers "A
        // (*.a)".
        return SaveAnswer {savePath, filter.section(";;", 0, 0)};
    }
    std::optional<paths::PathOptions> drawingOptions(
        QWidget*, const paths::PathOptions& offered) override
    {
        return offered;
    }
    std::optional<TextInput> text(QWidget*, const TextInput& offered, const QStringList&) override
    {
        return offered;
    }
    // Returns at once instead of waiting for an OK, and keeps only the latest message until
    // TakeMessage collects it.
    void showMessage(QWidget*, const QString& prompt, const QString&) override { message = prompt; }
    bool ask(QWidget*, const QString&, const QString&, const QString&, const QString&,
        Tone) override
    {
        return false;
    }

    QString openPath;
    QString savePath;
    QString message;
};

// QApplication keeps a reference to argc, so both must outlive it.
int& ArgumentCount()
{
    static int argc = 1;
    return argc;
}

char** Arguments()
{
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return argv;
}

// The platform variable has to be set before the QApplication is constructed, because Qt chooses
// its platform plugin then. Returning a reference lets Parts do all this in its initializer list.
QApplication& MakeApplication(std::unique_ptr<QApplication>& holder)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    holder = std::make_unique<QApplication>(ArgumentCount(), Arguments());
    return *holder;
}

}  // namespace

struct OffscreenWindow::Parts {
    // applicationHolder is declared first, so it already exists, empty, when MakeApplication fills
    // it. The form is a widget and needs a living QApplication before its own constructor runs.
    Parts() : application(MakeApplication(applicationHolder)), form(dialogs)
    {
        form.show();
        // Handles the events that showing the window queued, so that they do not fall into a later
        // timing.
        QApplication::processEvents();
    }

    QPushButton& Button(const char* name)
    {
        auto* button = form.findChild<QPushButton*>(name);
        if (button == nullptr)
            throw std::runtime_error(std::string("the window has no button ") + name);
        return *button;
    }

    void TakeMessage()
    {
        // The message is cleared before the throw, so that a caller who catches the exception does
        // not get the same text again after the next action.
        const QString message = dialogs.message;
        dialogs.message.clear();
        if (!message.isEmpty())
            throw std::runtime_error("the window says: " + message.toStdString());
    }

    // Members are destroyed in reverse order: the form goes first, then the dialogs it was given,
    // then the application. Moving one of these lines changes that.
    std::unique_ptr<QApplication> applicationHolder;
    QApplication& application;
    AnsweringDialogs dialogs;
    Form1 form;
};

OffscreenWindow::OffscreenWindow() : parts_(std::make_unique<Parts>()) { }

OffscreenWindow::~OffscreenWindow() = default;

int16_t OffscreenWindow::StepFrameCountTo(int16_t frames)
{
    QPushButton& plus = parts_->Button("Command1_0");
    // The limit of 1000 clicks ends the loop when the count stops rising before it reaches frames,
    // so the returned count can be lower than the one asked for. A count already at or above
    // frames gets no click.
    for (int click = 0; click < 1000 && parts_->form.state().settings.FrameCount < frames; ++click)
        plus.click();
    return parts_->form.state().settings.FrameCount;
}

void OffscreenWindow::ChooseSource(int source)
{
    const QString name = QStringLiteral("Option2_%1").arg(source);
    auto* button = parts_->form.findChild<QAbstractButton*>(name);
    if (button == nullptr)
        throw std::runtime_error("the window has no button " + name.toStdString());
    button->click();
}

void OffscreenWindow::ChoosePivotAndFit(int pivot, bool fit)
{
    const QString name = QStringLiteral("Option3_%1").arg(pivot);
    auto* button = parts_->form.findChild<QAbstractButton*>(name);
    auto* box = parts_->form.findChild<QAbstractButton*>(QStringLiteral("chkFit"));
    if (button == nullptr || box == nullptr)
        throw std::runtime_error("the window has no button " + name.toStdString() + " or no Fit");
    button->click();
    // A click toggles the box, so it is pressed only when its state differs from the one wanted.
    if (box->isChecked() != fit)
        box->click();
}

void OffscreenWindow::Load(const std::string& path)
{
    parts_->dialogs.openPath = QString::fromStdString(path);
    parts_->Button("cmdOpen").click();
    parts_->TakeMessage();
    // Catches a load that failed without a message: an enabled Save button is taken as the sign
    // that a file is loaded.
    if (!parts_->Button("cmdSave").isEnabled())
        throw std::runtime_error("the window did not load " + path);
}

double OffscreenWindow::TimeSave(const std::string& path)
{
    parts_->dialogs.savePath = QString::fromStdString(path);
    QPushButton& save = parts_->Button("cmdSave");
    const double seconds = TimeSeconds([&] { save.click(); });
    parts_->TakeMessage();
    return seconds;
}

double OffscreenWindow::TimeChooseFrame(int32_t frame, bool walked)
{
    auto* box = parts_->form.findChild<QLineEdit*>("Label15");
    if (box == nullptr)
        throw std::runtime_error("the window has no Frame box");
    ToolState& state = parts_->form.state();
    // Kept so that the real stamp can be put back after the timing; otherwise one walked call
    // would also make the later calls with walked false count as walked.
    const FileStamp loaded = state.loadedStamp;
    if (walked)
        state.loadedStamp = FileStamp {};
    const double seconds = TimeSeconds([&] {
        box->setText(QString::number(frame));
        // setText does not emit editingFinished, so the signal that Return would cause is sent by
        // hand.
        emit box->editingFinished();
        QApplication::processEvents();  // the picture drawn
    });
    state.loadedStamp = loaded;
    parts_->TakeMessage();
    // A time counts only if the window took the number over; a frame it refused would give a
    // meaningless figure.
    if (state.settings.Frame != frame)
        throw std::runtime_error("the window did not choose frame " + std::to_string(frame));
    return seconds;
}

}  // namespace orbivane::bench

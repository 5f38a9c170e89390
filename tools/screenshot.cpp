// orbivane-screenshot [--colours] [--blanked] INPUT.ild OUTPUT.png: the window with INPUT
// loaded, as a picture; with --colours, Colours is ticked, with --blanked, Blanked.

#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>

#include "app/dialogs.h"
#include "app/form1.h"

namespace {

// Answers the open dialog with the input; keeps any message for the user.
class AnsweringDialogs : public orbivane::Dialogs {
public:
    explicit AnsweringDialogs(QString inputPath) : inputPath_(std::move(inputPath)) { }

    std::optional<QString> openFileName(QWidget*, const QString&) override { return inputPath_; }
    std::optional<orbivane::SaveAnswer> saveFileName(
        QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<orbivane::paths::PathOptions> drawingOptions(
        QWidget*, const orbivane::paths::PathOptions& offered) override
    {
        // Hands back what was offered, as if the user had accepted the dialog unchanged.
        return offered;
    }
    std::optional<orbivane::TextInput> text(
        QWidget*, const orbivane::TextInput& offered, const QStringList&) override
    {
        return offered;
    }
    // Keeps the latest prompt only; main takes an empty one to mean that nothing was reported.
    void showMessage(QWidget*, const QString& prompt, const QString&) override { message = prompt; }
    bool ask(QWidget*, const QString&, const QString&, const QString&, const QString&,
        orbivane::Tone) override
    {
        return false;
    }

    QString message;

private:
    QString inputPath_;
};

}  // namespace

int main(int argc, char** argv)
{
    bool colours = false;
    bool blanked = false;
    int arg = 1;
    // The last two arguments are the paths, so the options end before them.
    for (; arg < argc - 2; ++arg) {
        colours = colours || std::strcmp(argv[arg], "--colours") == 0;
        blanked = blanked || std::strcmp(argv[arg], "--blanked") == 0;
    }
    // arg - 1 counts the words before the paths and each flag counts once, so an unknown or
    // repeated option fails: "--colours --colours a b" gives 2 against 1.
    if (argc < 3 || arg - 1 != int {colours} + int {blanked}) {
        std::fputs(
            "Usage: orbivane-screenshot [--colours] [--blanked] INPUT.ild OUTPUT.png\n", stderr);
        return 2;
    }
    const char* input = argv[argc - 2];
    const char* output = argv[argc - 1];
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication may remove arguments it recognises from argc and argv, so both paths are taken
    // out beforehand.
    QApplication application(argc, argv);
    AnsweringDialogs dialogs(QString::fromLocal8Bit(input));
    orbivane::Form1 window(dialogs);
    window.show();
    // findChild matches object names and gives null when none fits, so these three strings must
    // follow the names in the form.
    window.findChild<QCheckBox*>(QStringLiteral("chkColours"))->setChecked(colours);
    window.findChild<QCheckBox*>(QStringLiteral("chkBlanked"))->setChecked(blanked);
    // No event loop is run: click() calls directly connected slots before it returns, so a message
    // can be checked straight after.
    window.findChild<QPushButton*>(QStringLiteral("cmdOpen"))->click();
    if (!dialogs.message.isEmpty()) {
        std::fprintf(stderr, "orbivane-screenshot: %s\n", qPrintable(dialogs.message));
        return 1;
    }
    // grab() paints every control from what it holds now, the preview's latest view included.
    if (!window.grab().save(QString::fromLocal8Bit(output))) {
        // save() chooses the format by the file's suffix, so an unsupported suffix also ends here.
        std::fprintf(stderr, "orbivane-screenshot: cannot write %s\n", output);
        return 1;
    }
    return 0;
}

// orbivane-screenshot INPUT.ild OUTPUT.png: the window with INPUT loaded, as a picture.

#include <cstdio>

#include <QApplication>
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
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void showMessage(QWidget*, const QString& prompt, const QString&) override { message = prompt; }

    QString message;

private:
    QString inputPath_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage: orbivane-screenshot INPUT.ild OUTPUT.png\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AnsweringDialogs dialogs(QString::fromLocal8Bit(argv[1]));
    orbivane::Form1 window(dialogs);
    window.show();
    window.findChild<QPushButton*>(QStringLiteral("cmdOpen"))->click();
    if (!dialogs.message.isEmpty()) {
        std::fprintf(stderr, "orbivane-screenshot: %s\n", qPrintable(dialogs.message));
        return 1;
    }
    // grab() paints every control from what it holds now, the preview's latest view included.
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "orbivane-screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

#include <cstdio>

#include <QApplication>

#include "app/desktop_dialogs.h"
#include "app/form1.h"
#include "files/stop_signals.h"

// orbivane [FILE]: the window, with FILE opened as if chosen through "...". Qt's own
// options (-platform and the like) are taken out by QApplication first.
int main(int argc, char** argv)
{
    orbivane::InstallStopHandlers("orbivane", orbivane::AfterSave::kEndAfterCommit);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 2) {
        std::fputs("Usage: orbivane [FILE.ild]\n", stderr);
        return 2;
    }
    orbivane::DesktopDialogs dialogs;
    orbivane::Form1 window(dialogs);
    window.show();
    if (arguments.size() == 2)
        window.openAtStart(arguments[1]);
    return application.exec();
}

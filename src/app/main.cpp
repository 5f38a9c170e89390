#include <QApplication>

#include "app/desktop_dialogs.h"
#include "app/form1.h"
#include "ilda/stop_signals.h"

int main(int argc, char** argv)
{
    orbivane::InstallStopHandlers("orbivane");
    QApplication application(argc, argv);
    orbivane::DesktopDialogs dialogs;
    orbivane::Form1 window(dialogs);
    window.show();
    return application.exec();
}

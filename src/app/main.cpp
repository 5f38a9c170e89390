#include <QApplication>

#include "app/desktop_dialogs.h"
#include "app/form1.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    orbivane::DesktopDialogs dialogs;
    orbivane::Form1 window(dialogs);
    window.show();
    return application.exec();
}

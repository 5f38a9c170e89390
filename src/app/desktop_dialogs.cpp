#include "app/desktop_dialogs.h"

#include <QMessageBox>

namespace orbivane {

std::optional<QString> DesktopDialogs::openFileName(QWidget* parent, const QString& filter)
{
    return askFileName(parent, filter, QFileDialog::AcceptOpen);
}

std::optional<QString> DesktopDialogs::saveFileName(QWidget* parent, const QString& filter)
{
    return askFileName(parent, filter, QFileDialog::AcceptSave);
}

// Save asks while the whole window is disabled, and a dialog inherits that from its parent;
// a dialog is a window of its own, so it can be enabled explicitly.
std::optional<QString> DesktopDialogs::askFileName(QWidget* parent, const QString& filter,
                                                   QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void DesktopDialogs::showMessage(QWidget* parent, const QString& prompt, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, parent);
    box.setEnabled(true);
    box.exec();
}

}  // namespace orbivane

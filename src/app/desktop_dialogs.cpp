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

std::optional<QString> DesktopDialogs::askFileName(
    QWidget* parent, const QString& filter, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(
        mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void DesktopDialogs::showMessage(QWidget* parent, const QString& prompt, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace orbivane

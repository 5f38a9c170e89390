/*
 * Asks the user through modal Qt dialogs built anew on the stack for each question, and turns the
 * outcome into a value. Both file questions configure a QFileDialog and hand it to askFileName,
 * which runs it; a cancelled file, drawing or text dialog gives an empty optional. The yes or no
 * question gives a bool instead, with no as the answer to closing the box.
 */
#include "app/desktop_dialogs.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/drawing_dialog.h"
#include "app/save_name.h"
#include "app/text_dialog.h"

namespace orbivane {

namespace {

// Question leaves the switch and is answered by the last return, so the function returns a value
// on every path. Without a default case the compiler can warn when a new Tone is not handled.
QMessageBox::Icon IconOf(Tone tone)
{
    switch (tone) {
    case Tone::Information:
        return QMessageBox::Information;
    case Tone::Warning:
        return QMessageBox::Warning;
    case Tone::Question:
        break;
    }
    return QMessageBox::Question;
}

}  // namespace

std::optional<QString> DesktopDialogs::openFileName(QWidget* parent, const QString& filter)
{
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return askFileName(dialog);
}

std::optional<SaveAnswer> DesktopDialogs::saveFileName(
    QWidget* parent, const QString& filter, const QString& startPath)
{
    const QFileInfo start(startPath);
    // A startPath of /a/b.x opens the folder /a, and selectFile below puts b.x in the name field.
    // With an empty startPath the folder is left to the dialog.
    QFileDialog dialog(
        parent, QString(), startPath.isEmpty() ? QString() : start.absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Set here for the filter selected at the start, because filterSelected reports only a later
    // choice by the user.
    dialog.setDefaultSuffix(SuffixOfFilter(dialog.selectedNameFilter()));
    if (!startPath.isEmpty())
        dialog.selectFile(start.fileName());
    // The dialog itself gives the name in it the suffix of a newly chosen filter; a name
    // typed without one gets it too.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& chosen) { dialog.setDefaultSuffix(SuffixOfFilter(chosen)); });
    const auto path = askFileName(dialog);
    if (!path)
        return std::nullopt;
    // The filter is read after the dialog has closed, so it is the one in force when the name was
    // accepted.
    return SaveAnswer {*path, dialog.selectedNameFilter()};
}

std::optional<QString> DesktopDialogs::askFileName(QFileDialog& dialog)
{
    // An accepted dialog without a file is treated like a cancelled one, which also keeps
    // constFirst below from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<paths::PathOptions> DesktopDialogs::drawingOptions(
    QWidget* parent, const paths::PathOptions& offered)
{
    DrawingDialog dialog(offered, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The options are read only after acceptance, so edits in a cancelled dialog are lost and the
    // caller gets nothing.
    return dialog.options();
}

std::optional<TextInput> DesktopDialogs::text(
    QWidget* parent, const TextInput& offered, const QStringList& fonts)
{
    TextDialog dialog(offered, fonts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

void DesktopDialogs::showMessage(QWidget* parent, const QString& prompt, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, parent);
    box.exec();
}

bool DesktopDialogs::ask(QWidget* parent, const QString& question, const QString& title,
    const QString& yes, const QString& no, Tone tone)
{
    // Starts without standard buttons, so that the two captioned ones added below are the only
    // answers.
    QMessageBox box(IconOf(tone), title, question, QMessageBox::NoButton, parent);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::YesRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::NoRole);
    box.setDefaultButton(noButton);
    // Makes Escape and closing the box count as a click on no, so the comparison below gives false
    // for them.
    box.setEscapeButton(noButton);
    box.exec();
    // Buttons added with a caption of their own have no standard button value, so the answer is
    // found by comparing pointers and not from the result of exec.
    return box.clickedButton() == yesButton;
}

}  // namespace orbivane

#pragma once

#include <QFileDialog>

#include "app/dialogs.h"

namespace orbivane {

// The dialogs of the desktop: QFileDialog and QMessageBox. Nothing is kept from one run
// to the next.
class DesktopDialogs : public Dialogs {
public:
    std::optional<QString> openFileName(QWidget* parent, const QString& filter) override;
    std::optional<SaveAnswer> saveFileName(
        QWidget* parent, const QString& filter, const QString& startPath) override;
    std::optional<paths::PathOptions> drawingOptions(
        QWidget* parent, const paths::PathOptions& offered) override;
    std::optional<TextInput> text(
        QWidget* parent, const TextInput& offered, const QStringList& fonts) override;
    void showMessage(QWidget* parent, const QString& prompt, const QString& title) override;
    bool ask(QWidget* parent, const QString& question, const QString& title, const QString& yes,
        const QString& no, Tone tone) override;

private:
    static std::optional<QString> askFileName(QFileDialog& dialog);
};

}  // namespace orbivane

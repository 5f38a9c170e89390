#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "paths/path_options.h"
#include "tool/text_input.h"

class QWidget;

namespace orbivane {

// What the save dialog answers: the chosen path and the filter selected when it was chosen.
struct SaveAnswer {
    QString path;
    QString filter;
};

// The icon of a question: a plain question, or a word about something, or a warning.
enum class Tone { Question, Information, Warning };

// The modal questions the window asks: the two file dialogs and the message box. Tests
// answer them with a fake so that no real dialog opens.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The chosen path, or nothing when the user cancelled. filter is a Qt filter string,
    // several filters apart by ";;". The save dialog starts at startPath, a folder and a
    // suggested name in it (empty for no suggestion), with the first filter selected; the
    // name follows the filter the user selects, and a typed name that has no suffix gets the
    // selected filter's.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& filter) = 0;
    virtual std::optional<SaveAnswer> saveFileName(
        QWidget* parent, const QString& filter, const QString& startPath) = 0;

    // How a drawing being opened becomes laser points, offered first; nothing when the user
    // cancelled.
    virtual std::optional<paths::PathOptions> drawingOptions(
        QWidget* parent, const paths::PathOptions& offered) = 0;

    // The text to open as the input, offered first, in one of fonts; nothing when the user
    // cancelled.
    virtual std::optional<TextInput> text(
        QWidget* parent, const TextInput& offered, const QStringList& fonts) = 0;

    // A message with an OK button alone and no icon; returns when the user has closed it.
    virtual void showMessage(QWidget* parent, const QString& prompt, const QString& title) = 0;

    // A question with two answers, captioned yes and no, with the icon of tone; true for yes.
    // No is the default, and closing the question gives it too.
    virtual bool ask(QWidget* parent, const QString& question, const QString& title,
        const QString& yes, const QString& no, Tone tone) = 0;
};

}  // namespace orbivane

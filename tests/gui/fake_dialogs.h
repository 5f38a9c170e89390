#pragma once

// Dialogs answered from a script, so that no modal dialog opens in a test.

#include <optional>
#include <utility>

#include <QList>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include "app/dialogs.h"

namespace orbivane::testing {

class FakeDialogs : public Dialogs {
public:
    using Message = std::pair<QString, QString>;  // prompt, title

    std::optional<QString> openFileName(QWidget*, const QString& filter) override
    {
        return Answer(openAnswers, filter);
    }

    std::optional<SaveAnswer> saveFileName(
        QWidget*, const QString& filter, const QString& startPath) override
    {
        saveStartPaths.append(startPath);
        const auto path = Answer(saveAnswers, filter);
        if (!path)
            return std::nullopt;
        const QString chosen = saveFilterChoices.isEmpty() ? filter.section(";;", 0, 0)
                                                           : saveFilterChoices.takeFirst();
        return SaveAnswer {*path, chosen};
    }

    // Takes the options as offered unless told to cancel.
    std::optional<paths::PathOptions> drawingOptions(
        QWidget*, const paths::PathOptions& offered) override
    {
        offeredDrawingOptions.append(offered);
        if (cancelDrawingOptions)
            return std::nullopt;
        return offered;
    }

    // Answers with the texts given, in order; when none is left the user cancels.
    std::optional<TextInput> text(
        QWidget*, const TextInput& offered, const QStringList& fonts) override
    {
        offeredTexts.append(offered);
        offeredFonts.append(fonts);
        if (textAnswers.isEmpty())
            return std::nullopt;
        return textAnswers.takeFirst();
    }

    void showMessage(QWidget* parent, const QString& prompt, const QString& title) override
    {
        messages.append({prompt, title});
        const QWindow* window = parent == nullptr ? nullptr : parent->window()->windowHandle();
        messagesOverShownWindow.append(window != nullptr && window->isExposed());
    }

    bool ask(QWidget*, const QString& question, const QString&, const QString& yes,
        const QString& no, Tone tone) override
    {
        questions.append(question);
        buttons.append({yes, no});
        tones.append(tone);
        return !askAnswers.isEmpty() && askAnswers.takeFirst();
    }

    // What the dialogs answer, in order; when none is left the user cancels, or says no.
    QList<QString> openAnswers;
    QList<QString> saveAnswers;
    QList<bool> askAnswers;
    bool cancelDrawingOptions = false;
    QList<TextInput> textAnswers;
    // The filter selected with each save answer; the first offered when none is left.
    QList<QString> saveFilterChoices;

    QStringList filters;
    QStringList saveStartPaths;
    QList<Message> messages;
    // For each message, whether it had a window on the screen to open over.
    QList<bool> messagesOverShownWindow;
    QStringList questions;
    QList<std::pair<QString, QString>> buttons;  // the captions of each question's two answers
    QList<Tone> tones;
    QList<paths::PathOptions> offeredDrawingOptions;
    QList<TextInput> offeredTexts;
    QList<QStringList> offeredFonts;

private:
    std::optional<QString> Answer(QList<QString>& answers, const QString& filter)
    {
        filters.append(filter);
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
};

}  // namespace orbivane::testing

#pragma once

#include <QDialog>
#include <QStringList>

#include "tool/text_input.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace orbivane {

// The small dialog a text is opened through: the text, a line break starting each new line;
// the font, one of those offered; and the colour, chosen through a colour dialog. OK takes no
// click while there is no text.
class TextDialog : public QDialog {
public:
    TextDialog(const TextInput& offered, const QStringList& fonts, QWidget* parent = nullptr);

    // The text as the dialog now holds it.
    TextInput text() const;

private:
    void chooseColour();
    void showColour();
    void enableOk();

    QPlainTextEdit* text_ = nullptr;
    QComboBox* font_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    QPushButton* ok_ = nullptr;
    paths::Colour colour_;
};

}  // namespace orbivane

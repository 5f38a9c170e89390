/*
 * Builds a dialog that edits a text's wording, font and colour, starting from the offered values.
 * The constructor fills the widgets, connects their signals and then brings the swatch and the OK
 * button into line with what was offered. Wording and font stay in their widgets until text()
 * reads them, while the colour is kept in colour_, which chooseColour replaces and showColour
 * draws on the button.
 */
#include "app/text_dialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tool/window_port.h"

namespace orbivane {

namespace {

QColor ColourOf(paths::Colour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace

TextDialog::TextDialog(const TextInput& offered, const QStringList& fonts, QWidget* parent)
    : QDialog(parent), colour_(offered.colour)
{
    setWindowTitle(QString::fromUtf8(kToolTitle));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("The text is drawn in a stroke font as laser points, "
                                           "each line centred; a line break starts a new line."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    text_ = new QPlainTextEdit(QString::fromStdString(offered.text), this);
    text_->setObjectName(QStringLiteral("txtText"));
    // Tab moves on to the font box instead of being typed into the text.
    text_->setTabChangesFocus(true);
    text_->setFixedHeight(text_->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow(QStringLiteral("&Text:"), text_);
    font_ = new QComboBox(this);
    font_->setObjectName(QStringLiteral("cboFont"));
    font_->addItems(fonts);
    // indexOf gives -1 for a font that is not in the list, and the first entry is then chosen.
    const auto offeredFont = fonts.indexOf(QString::fromStdString(offered.font));
    font_->setCurrentIndex(offeredFont < 0 ? 0 : static_cast<int>(offeredFont));
    form->addRow(QStringLiteral("&Font:"), font_);
    colourButton_ = new QPushButton(QStringLiteral("C&hoose..."), this);
    colourButton_->setObjectName(QStringLiteral("cmdColour"));
    form->addRow(QStringLiteral("&Colour:"), colourButton_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(colourButton_, &QPushButton::clicked, this, &TextDialog::chooseColour);
    connect(text_, &QPlainTextEdit::textChanged, this, &TextDialog::enableOk);
    // The offered text was set before textChanged was connected, and setting colour_ sends no
    // signal, so both are brought up to date by hand here.
    showColour();
    enableOk();
}

TextInput TextDialog::text() const
{
    return {text_->toPlainText().toStdString(), font_->currentText().toStdString(), colour_};
}

void TextDialog::chooseColour()
{
    const QColor chosen =
        QColorDialog::getColor(ColourOf(colour_), this, QStringLiteral("Colour of the text"));
    // A cancelled colour dialog returns an invalid colour; colour_ and the swatch then stay as
    // they were.
    if (!chosen.isValid())
        return;
    colour_ = {static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
        static_cast<uint8_t>(chosen.blue())};
    showColour();
}

// A swatch of the colour on the button, its value in the tooltip.
void TextDialog::showColour()
{
    QPixmap swatch(24, 12);
    swatch.fill(ColourOf(colour_));
    colourButton_->setIcon(QIcon(swatch));
    colourButton_->setIconSize(swatch.size());
    colourButton_->setToolTip(ColourOf(colour_).name());
}

void TextDialog::enableOk()
{
    // Spaces or a line break count as text here, so " " enables OK.
    ok_->setEnabled(!text_->toPlainText().isEmpty());
}

}  // namespace orbivane

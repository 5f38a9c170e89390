/*
 * Builds a form with one number box for each option it offers, and turns the boxes back into a set
 * of options. The constructor calls addField for each row, which looks up the option's description
 * and remembers it beside its box. options() later walks these pairs and writes each value over a
 * copy of the options first offered.
 */
#include "app/drawing_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "tool/window_port.h"

namespace orbivane {

DrawingDialog::DrawingDialog(const paths::PathOptions& offered, QWidget* parent)
    : QDialog(parent), offered_(offered)
{
    setWindowTitle(QString::fromUtf8(kToolTitle));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("The drawing becomes laser points. Lengths are in "
                                           "thousandths of the width of the drawing space."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // The letter after & is the row's Alt key, so it must differ from row to row: L, B, D and A
    // here.
    addField(*form, "lit-step", QStringLiteral("&Lit step:"));
    addField(*form, "blank-step", QStringLiteral("&Blanked step:"));
    addField(*form, "corner-dwell", QStringLiteral("Corner &dwell (points):"));
    addField(*form, "corner-angle", QStringLiteral("Corner &angle (degrees):"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void DrawingDialog::addField(QFormLayout& form, std::string_view name, const QString& caption)
{
    const paths::PathOptionInfo* info = paths::FindPathOption(name);
    QAbstractSpinBox* box = nullptr;
    if (info->IsCount()) {
        auto* counts = new QSpinBox(this);
        counts->setRange(static_cast<int>(info->lowest), static_cast<int>(info->highest));
        counts->setValue(static_cast<int>(info->ValueIn(offered_)));
        box = counts;
    } else {
        auto* numbers = new QDoubleSpinBox(this);
        // Decimals and range come before the value, as setValue rounds to the one and clamps to
        // the other: 12.34 is held as 12.3.
        numbers->setDecimals(1);
        numbers->setRange(info->lowest, info->highest);
        numbers->setValue(info->ValueIn(offered_));
        box = numbers;
    }
    box->setObjectName(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    box->setToolTip(QString::fromUtf8(info->what.data(), static_cast<int>(info->what.size())));
    form.addRow(caption, box);
    fields_.push_back({info, box});
}

paths::PathOptions DrawingDialog::options() const
{
    // Starting from the copy keeps the options that have no box.
    paths::PathOptions options = offered_;
    for (const Field& field : fields_) {
        // The casts hold because addField chose the type of the box by the same IsCount.
        const double value = field.info->IsCount()
            ? static_cast<const QSpinBox*>(field.box)->value()
            : static_cast<const QDoubleSpinBox*>(field.box)->value();
        field.info->Set(options, value);
    }
    return options;
}

QAbstractSpinBox* DrawingDialog::box(std::string_view name) const
{
    for (const Field& field : fields_)
        if (field.info->name == name)
            return field.box;
    // Reached for a name that was given no row.
    return nullptr;
}

}  // namespace orbivane

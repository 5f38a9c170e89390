#pragma once

#include <string_view>
#include <vector>

#include <QDialog>

#include "paths/path_options.h"

class QAbstractSpinBox;
class QFormLayout;

namespace orbivane {

// The small dialog a drawing is opened through: the common options of how it becomes laser
// points, with their limits, offered at the values given; the others are kept as they are.
class DrawingDialog : public QDialog {
public:
    DrawingDialog(const paths::PathOptions& offered, QWidget* parent = nullptr);

    // The options as the boxes now hold them.
    paths::PathOptions options() const;

    // The box of the option of that name ("lit-step"), for tests.
    QAbstractSpinBox* box(std::string_view name) const;

private:
    struct Field {
        const paths::PathOptionInfo* info;
        QAbstractSpinBox* box;
    };

    void addField(QFormLayout& form, std::string_view name, const QString& caption);

    paths::PathOptions offered_;
    std::vector<Field> fields_;
};

}  // namespace orbivane

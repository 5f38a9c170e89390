#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QObject>

#include "tool/number_range.h"

class QAbstractButton;
class QLineEdit;

namespace orbivane {

// A number setting shown in a box that takes typed digits, with a "+" and a "__" stepper
// beside it. Return in the box, or leaving it, applies what was typed, brought into the
// range; the box then shows the value. A held stepper repeats as a spin box's arrows do,
// and once it has repeated for a while (a second unless set) each repeat goes ten steps.
// The setting itself is read and written through get and set, so that what changed it
// elsewhere is where a step starts from. The range is asked for each time it is needed, as
// it may follow the loaded file or another setting; while there is none, the box stays
// empty and neither typing nor the steppers change anything. A set may refuse the value:
// the box then shows the one that stands.
class TypedNumber : public QObject {
    Q_OBJECT

public:
    using Range = std::function<std::optional<NumberRange>()>;
    using Get = std::function<int()>;
    using Set = std::function<void(int)>;

    // The widgets must outlive this object, or be its parent's children.
    TypedNumber(QLineEdit& box, QAbstractButton& up, QAbstractButton& down, Range range, Get get,
        Set set, QObject* parent);
    // A setting whose range never changes.
    TypedNumber(QLineEdit& box, QAbstractButton& up, QAbstractButton& down, NumberRange range,
        Get get, Set set, QObject* parent);

    // Shows the setting's value in the box, or nothing while it has no range.
    void show();
    // Applies what is typed in the box; an empty box keeps the value.
    void apply();

    std::chrono::milliseconds speedUpAfter() const { return speedUpAfter_; }
    void setSpeedUpAfter(std::chrono::milliseconds wait) { speedUpAfter_ = wait; }

    // How far one repeat of a held stepper goes once it has sped up, in steps.
    static constexpr int kFastSteps = 10;

private:
    void watchStepper(QAbstractButton& stepper, int direction);
    void step(const QAbstractButton& stepper, int direction);
    void change(int value);
    bool spedUp(const QAbstractButton& stepper) const;

    QLineEdit& box_;
    Range range_;
    Get get_;
    Set set_;
    QElapsedTimer held_;
    std::chrono::milliseconds speedUpAfter_ {1000};
};

}  // namespace orbivane

#include "app/typed_number.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "app/buttons.h"

namespace orbivane {

namespace {

// Digits alone; nine of them at most, so that any typed number fits before it is brought
// into the range.
const QRegularExpression kDigits(QStringLiteral("[0-9]{0,9}"));

}  // namespace

TypedNumber::TypedNumber(QLineEdit& box, QAbstractButton& up, QAbstractButton& down,
    NumberRange range, Get get, Set set, QObject* parent)
    : TypedNumber(box, up, down, Range([range] { return std::optional(range); }), std::move(get),
          std::move(set), parent)
{
}

TypedNumber::TypedNumber(QLineEdit& box, QAbstractButton& up, QAbstractButton& down, Range range,
    Get get, Set set, QObject* parent)
    : QObject(parent), box_(box), range_(std::move(range)), get_(std::move(get)),
      set_(std::move(set))
{
    box_.setValidator(new QRegularExpressionValidator(kDigits, &box_));
    connect(&box_, &QLineEdit::editingFinished, this, &TypedNumber::apply);
    watchStepper(up, 1);
    watchStepper(down, -1);
    show();
}

void TypedNumber::watchStepper(QAbstractButton& stepper, int direction)
{
    RepeatLikeASpinBox(stepper);
    // A repeat is released and pressed again while the stepper stays down.
    connect(&stepper, &QAbstractButton::pressed, this, [this] {
        if (!held_.isValid())
            held_.start();
    });
    connect(&stepper, &QAbstractButton::released, this, [this, &stepper] {
        if (!stepper.isDown())
            held_.invalidate();
    });
    connect(&stepper, &QAbstractButton::clicked, this,
        [this, &stepper, direction] { step(stepper, direction); });
}

void TypedNumber::show()
{
    box_.setText(range_() ? QString::number(get_()) : QString());
}

void TypedNumber::apply()
{
    const QString typed = box_.text();
    const auto range = range_();
    if (range && !typed.isEmpty())
        change(BroughtIntoRange(*range, typed.toLongLong()));
    show();
}

// The box shows the value again also where it stays at a limit.
void TypedNumber::step(const QAbstractButton& stepper, int direction)
{
    const int steps = spedUp(stepper) ? kFastSteps : 1;
    if (const auto range = range_())
        change(Stepped(*range, get_(), direction * steps));
    show();
}

// A set may tell the user why it refuses, and the focus that the message takes would
// apply the box again before it shows what stands; an unchanged value is not set again.
void TypedNumber::change(int value)
{
    if (value == get_())
        return;
    const QSignalBlocker quiet(box_);
    set_(value);
}

// Repeats come while the stepper is down, the first after the repeat delay.
bool TypedNumber::spedUp(const QAbstractButton& stepper) const
{
    return stepper.isDown() && held_.isValid() &&
        held_.elapsed() >= stepper.autoRepeatDelay() + speedUpAfter_.count();
}

}  // namespace orbivane

/*
 * Adds keyboard clicks and auto-repeat to buttons. An event filter sees a watched button's key
 * presses first and turns a plain Return or Enter into a click.
 */
#include "app/buttons.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QStyle>

namespace orbivane {

void ReturnClicks::watch(QAbstractButton& button)
{
    button.installEventFilter(this);
}

bool ReturnClicks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is ignored; Ctrl, Shift or Alt still
    // rules the click out.
    const Qt::KeyboardModifiers others =
        key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (button == nullptr || !enter || others != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // A held key repeats only where a held Space would: on a button that repeats itself.
    if (button->isEnabled() && (!key->isAutoRepeat() || button->autoRepeat()))
        button->click();
    // The key is consumed even when no click followed, as on a disabled button.
    return true;
}

void RepeatLikeASpinBox(QAbstractButton& button)
{
    // Asked of the button's own style, once; a later change of style leaves these values.
    const QStyle* style = button.style();
    button.setAutoRepeat(true);
    button.setAutoRepeatDelay(
        style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, &button));
    button.setAutoRepeatInterval(
        style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, &button));
}

}  // namespace orbivane

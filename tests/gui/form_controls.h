#pragma once

// Finding the window's controls by name, reading what they show, and typing into its boxes.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace orbivane::testing {

template <typename T = QWidget>
T* Find(const QWidget& form, const QString& name)
{
    T* control = form.findChild<T*>(name);
    if (control == nullptr)
        qFatal("the window has no control %s", qPrintable(name));
    return control;
}

inline QString Caption(const QWidget& form, const QString& name)
{
    const QWidget* control = Find(form, name);
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    qFatal("control %s has no caption", qPrintable(name));
}

// The input path that Label1 shows: its tooltip holds the whole of a path that its text may
// show with the middle left out; without a file it has only its text.
inline QString InputPathCaption(const QWidget& form)
{
    const auto* label = Find<QLabel>(form, "Label1");
    return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}

inline bool IsEnabled(const QWidget& form, const QString& name)
{
    return Find(form, name)->isEnabled();
}

inline void Click(const QWidget& form, const QString& name, int times = 1)
{
    QWidget* control = Find(form, name);
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(control, Qt::LeftButton);
}

// Typed over the box's whole text, as after a Tab into it, and applied with applyKey:
// Return, or Tab to leave the box.
inline void Type(
    const QWidget& form, const QString& box, const QString& text, Qt::Key applyKey = Qt::Key_Return)
{
    auto* edit = Find<QLineEdit>(form, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, applyKey);
}

}  // namespace orbivane::testing

#pragma once

#include <QObject>

class QAbstractButton;

namespace orbivane {

// Return and Enter click a focused button as Space does. A plain window, unlike a dialog,
// leaves them to the parent, which does nothing with them.
class ReturnClicks : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Watches the button; the filter must outlive it or be its parent's.
    void watch(QAbstractButton& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A button held down clicks again and again, after the delay and at the rate of a spin
// box's arrows in the current style.
void RepeatLikeASpinBox(QAbstractButton& button);

}  // namespace orbivane

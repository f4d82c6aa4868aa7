#include "widgets/StillDropDown.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace kavra::app {

namespace {

class StillDropDown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The wheel over a drop-down would change its code unseen.
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up: {
            // As Tab and Shift+Tab: the field's own focus order, whatever form it is in.
            QKeyEvent tab(QEvent::KeyPress,
                          key->key() == Qt::Key_Down ? Qt::Key_Tab : Qt::Key_Backtab,
                          Qt::NoModifier);
            QApplication::sendEvent(watched, &tab);
            return true;
        }
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void keepCodeStill(QComboBox* box) {
    box->installEventFilter(new StillDropDown(box));
}

} // namespace kavra::app

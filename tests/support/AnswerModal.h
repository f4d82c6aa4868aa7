#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

namespace kavra::test {

// Answers the modal dialog of type Dialog whenever one is up, while the
// returned timer lives: a modal dialog's exec() would otherwise wait forever.
template <typename Dialog>
std::unique_ptr<QTimer> answerModal(const std::function<void(Dialog*)>& answer) {
    auto timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            answer(dialog);
    });
    timer->start(20);
    return timer;
}

} // namespace kavra::test

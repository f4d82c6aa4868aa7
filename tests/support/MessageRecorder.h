#pragma once

#include "data/UserMessage.h"

#include <QList>

namespace kavra::test {

// Stands in for the message boxes: keeps every message instead of showing it.
class MessageRecorder : public MessageSink {
public:
    void show(const UserMessage& message) override { messages << message; }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages)
            out << m.text;
        return out;
    }
    QList<UserMessage> messages;
};

} // namespace kavra::test

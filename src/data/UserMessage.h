#pragma once

#include <QString>

namespace kavra {

enum class MessageIcon { Information, Warning, Error, Question };

// A modal message as the user must see it: caption, text and icon kind.
struct UserMessage {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;

    bool operator==(const UserMessage&) const = default;
};

// Every front end shows messages through this; tests replace it with a recorder
// so nothing ever blocks on a dialog.
class MessageSink {
public:
    virtual ~MessageSink();
    virtual void show(const UserMessage& message) = 0;
};

UserMessage attention(const QString& text, MessageIcon icon = MessageIcon::Information);
UserMessage errorMessage(const QString& text);

} // namespace kavra

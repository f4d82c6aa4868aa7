/*
 * Builds the two standard captioned messages and gives MessageSink's virtual destructor its one
 * definition.
 */
#include "data/UserMessage.h"

namespace kavra {

MessageSink::~MessageSink() = default;

UserMessage attention(const QString& text, MessageIcon icon) {
    return {QStringLiteral("Atenção"), text, icon};
}

UserMessage errorMessage(const QString& text) {
    return {QStringLiteral("Erro"), text, MessageIcon::Error};
}

} // namespace kavra

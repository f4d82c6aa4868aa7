#pragma once

#include "data/UserMessage.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace kavra {

// CADCLI's maintenance lock as the administrator left it.
struct LockState {
    QString bloqBanco;
    QString bloqNome;
    QString bloqMsg;
};

// Reads the lock state; nullopt when it cannot be read.
using LockReader = std::function<std::optional<LockState>()>;

// What the user must be shown for a refused change, in order, and whether the
// program must end afterwards.
struct ErrorTranslation {
    QList<UserMessage> messages;
    bool endProgram = false;
};

// Recognises the common causes of a database refusal by fixed pieces of its
// text. The lock state is read only when the text is the lock trigger's.
ErrorTranslation TrataErros(const QString& error, const LockReader& readLock);

// The lock state through a statement on db; nullopt when the statement fails.
std::optional<LockState> readLockState(const QSqlDatabase& db);
LockReader lockReaderOn(const QSqlDatabase& db);

} // namespace kavra

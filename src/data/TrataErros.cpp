/*
 * Turns a database refusal's text into the messages the user sees, and decides whether the program
 * must end. Each known fragment is tested on its own against an ASCII-upper-cased copy, so one
 * text can add several messages in order. A text that matches nothing gets one generic message.
 * The maintenance lock is read only through the supplied LockReader, and only when the text is one
 * of the two lock texts. readLockState and lockReaderOn give a LockReader that queries CADCLI on a
 * connection.
 */
#include "data/TrataErros.h"

#include <QSqlQuery>
#include <QStringList>

namespace kavra {

namespace {

// Only a-z: the accented letters of a trigger's text keep their case, which is
// why the lock check looks for "OPERAçãO NãO PERMITIDA".
QString asciiUpper(const QString& text) {
    QString u = text;
    for (QChar& c : u)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return u;
}

// Upper-casing keeps every position, so a place found in U is the same in E.
QString nameAt(const QString& error, qsizetype position) {
    // Takes the text from position up to and including the next double quote, or to the end when
    // there is none. For example, FK_X" in the text gives a newline followed by FK_X and the
    // closing quote.
    const qsizetype quote = error.indexOf(QLatin1Char('"'), position);
    const qsizetype end = quote < 0 ? error.size() : quote + 1;
    return QLatin1Char('\n') + error.mid(position, end - position);
}

// A carriage return separates the lines, and an empty part gives a blank line.
QString lines(const QStringList& parts) {
    return parts.join(QLatin1Char('\r'));
}

const QString kAtencao = QStringLiteral("Atenção!!! ");
const QString kCancelada = QStringLiteral("A Operação será cancelada.");

} // namespace

ErrorTranslation TrataErros(const QString& error, const LockReader& readLock) {
    const QString u = asciiUpper(error);
    ErrorTranslation out;
    auto showError = [&](const QString& text) { out.messages << errorMessage(text); };

    // Only a deadlock sets endProgram. The tests after it still run, so a deadlock text that also
    // holds, say, FK_ adds a second message.
    if (u.contains(QLatin1String("DEADLOCK"))) {
        out.messages << attention(
            lines({QStringLiteral("Ocorreram Problemas e o sistema será finalizado!"),
                   {},
                   QStringLiteral("Tente novamente! Se persistir o problema entre em contato com "
                                  "seu representante ou suporte técnico, informando o problema "
                                  "abaixo."),
                   {},
                   QStringLiteral("Descrição do problema: "),
                   error}),
            MessageIcon::Warning);
        out.endProgram = true;
    }
    if (const qsizetype p = u.indexOf(QLatin1String("VALOR_MENOR_ANULADO")); p >= 0)
        showError(lines({kAtencao,
                         {},
                         QStringLiteral("Erro de checagem! Com essa alteração o valor poderá ficar "
                                        "negativo devido já existir uma anulação! "),
                         kCancelada,
                         {},
                         QStringLiteral(" Checagem:") + nameAt(error, p)}));
    if (const qsizetype p = u.indexOf(QLatin1String("FK_")); p >= 0)
        showError(lines({kAtencao,
                         {},
                         QStringLiteral("Existem Registros que dependem do Registro que você está "
                                        "tentando alterar ou excluir..."),
                         kCancelada,
                         {},
                         QStringLiteral(" Erro de chave estrangeira:") + nameAt(error, p)}));
    // A PK_ or UNIQUE INDEX text shows the upper-cased text, not the original.
    if (u.contains(QLatin1String("UNIQUE INDEX")) || u.contains(QLatin1String("PK_")))
        showError(lines({kAtencao,
                         {},
                         QStringLiteral("Violação de Chave Primária! Registro já Existe..."),
                         {},
                         kCancelada,
                         u}));
    if (u.contains(QLatin1String("MUST HAVE A VALUE")))
        showError(lines({kAtencao,
                         {},
                         QStringLiteral("Campo de Preencimento Obrigatório!!!"),
                         {},
                         QStringLiteral("Favor Informar um Valor")}));
    if (u.contains(QLatin1String("COLUMN UNKNOWN")))
        showError(lines({kAtencao,
                         {},
                         QStringLiteral("Campo não encontrado na Tabela do Banco de Dados..."),
                         QStringLiteral("Efetuar Atualização do TABDEF..."),
                         {},
                         QStringLiteral("Pode ser Necessário Atualizar o Banco do Exercicio "
                                        "Anterior"),
                         {},
                         QStringLiteral("Erro Campo Não Encontrado:") + u}));
    // Both lock texts are matched against the upper-cased copy, in which the accented letters keep
    // their case.
    if (u.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        u.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        // An unreadable lock state counts as no match: the generic message follows.
        if (const std::optional<LockState> lock = readLock ? readLock() : std::nullopt) {
            // bloqBanco was trimmed when it was read, so a padded "S" still matches. Any other
            // value shows the engine's text unchanged.
            if (lock->bloqBanco == QLatin1String("S"))
                showError(
                    lines({kAtencao,
                           {},
                           QStringLiteral("Operação não permitida, banco de dados bloqueado para "
                                          "manutenção!"),
                           {},
                           kCancelada,
                           {},
                           QStringLiteral("Usuário responsável pelo bloqueio: ") + lock->bloqNome,
                           QStringLiteral("Mensagem do usuário: ") + lock->bloqMsg,
                           {},
                           QStringLiteral("Erro:") + error}));
            else
                showError(error);
        }
    }
    // This is reached with no messages only when nothing matched, or when a lock text came with no
    // lock state to read.
    if (out.messages.isEmpty())
        showError(lines({QStringLiteral("Ocorreram Problemas..."), error}));
    return out;
}

// Only the first CADCLI row is read. A failed statement and an empty table both give nullopt. Only
// BLOQBANCO is trimmed; the name and message are kept as stored.
std::optional<LockState> readLockState(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI")) || !q.next())
        return std::nullopt;
    return LockState{q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString()};
}

// The copy of db is captured, so no statement runs until TrataErros calls the reader.
LockReader lockReaderOn(const QSqlDatabase& db) {
    return [db] { return readLockState(db); };
}

} // namespace kavra

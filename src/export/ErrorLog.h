#pragma once

#include <QList>
#include <QString>

namespace kavra {

struct ErrorLogEntry {
    int seq = 0;
    QString status; // always "E"
    QString tipo;
    QString id;
    QString erro;
    QString solucao;
};

// The run's error log: one entry per TIPO and ID (compared ignoring letter
// case), kept as LOG_ERROS.XML in the program folder.
class ErrorLog {
public:
    static constexpr int kTipoWidth = 60;
    static constexpr int kIdWidth = 60;
    static constexpr int kErroWidth = 256;

    // ESCREVE_ERRO. Returns true when the entry was added (and the run error flag set).
    bool ESCREVE_ERRO(int seq, const QString& tipo, const QString& id, const QString& erro,
                      const QString& solucao);

    const QList<ErrorLogEntry>& entries() const { return m_entries; }
    bool runErrorFlag() const { return m_runError; }

    // Start of a run: empty log, flag cleared, empty file written at once.
    bool reset(QString* errorText = nullptr);
    bool save(QString* errorText = nullptr) const;
    bool load(const QString& path, QString* errorText = nullptr);
    static QString filePath();

private:
    QList<ErrorLogEntry> m_entries;
    bool m_runError = false;
};

} // namespace kavra

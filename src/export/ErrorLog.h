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
    // First step of every run, refused ones included: a refused run must not
    // rewrite the previous run's entries as its own.
    void clearRunErrorFlag() { m_runError = false; }

    // Start of a run: empty log, flag cleared, empty file written at once.
    bool reset(QString* errorText = nullptr);
    bool save(QString* errorText = nullptr);
    // Saves the entries added since the last save, so a run that is stopped
    // keeps what it found. True when there was nothing to save.
    bool saveIfChanged(QString* errorText = nullptr);
    bool load(const QString& path, QString* errorText = nullptr);
    static QString filePath();

private:
    QList<ErrorLogEntry> m_entries;
    bool m_runError = false;
    bool m_unsaved = false;
};

} // namespace kavra

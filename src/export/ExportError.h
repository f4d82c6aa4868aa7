#pragma once

#include <QString>
#include <stdexcept>

namespace kavra {

// A database or file error that ends the export run; the text is shown to the user.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// A statement that failed or a row the engine could not deliver; the run names
// the file it was writing before showing the engine's text.
class QueryError : public ExportError {
public:
    using ExportError::ExportError;
};

// The run was cancelled and the user has already been told.
struct RunCancelled {};
// The run stopped after a message the user has already seen.
struct RunAborted {};
// The run was refused before it wrote anything, after a message.
struct RunRefused {};

} // namespace kavra

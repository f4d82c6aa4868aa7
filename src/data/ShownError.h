#pragma once

#include <QString>
#include <stdexcept>

namespace kavra {

// A failure that ends what the user asked for, its text ready to be shown as
// it is: a statement the database refused, a file that could not be written.
// Front ends that show any failure catch this; the kinds below it let a caller
// add what it knows (the file a run was writing) to the kind it expects.
class ShownError : public std::runtime_error {
public:
    explicit ShownError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace kavra

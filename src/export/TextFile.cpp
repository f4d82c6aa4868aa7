#include "export/TextFile.h"

#include "export/ExportError.h"
#include "export/Windows1252.h"

#include <QDir>

namespace kavra {

TextFile::TextFile(const QString& path) : m_path(path), m_file(path) {}

TextFile::~TextFile() {
    if (m_file.isOpen())
        m_file.close();
}

void TextFile::fail(const QString& action) {
    const QString reason = m_file.errorString();
    if (m_file.isOpen())
        m_file.close();
    throw ExportError(QStringLiteral("Não foi possível %1 o arquivo \"%2\": %3")
                          .arg(action, QDir::toNativeSeparators(m_path), reason));
}

void TextFile::create() {
    if (QFile::exists(m_path) && !QFile::remove(m_path)) {
        QFile old(m_path);
        old.remove();
        throw ExportError(QStringLiteral("Não foi possível apagar o arquivo \"%1\": %2")
                              .arg(QDir::toNativeSeparators(m_path), old.errorString()));
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("criar"));
}

void TextFile::writeLine(QStringView line) {
    QByteArray bytes = toWindows1252(line);
    bytes.append("\r\n", 2);
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        fail(QStringLiteral("gravar"));
}

void TextFile::close() {
    if (!m_file.isOpen())
        return;
    if (!m_file.flush())
        fail(QStringLiteral("gravar"));
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(QStringLiteral("fechar"));
}

} // namespace kavra

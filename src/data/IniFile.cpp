#include "data/IniFile.h"

#include "data/PlainText.h"
#include "data/SaveFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

// Text is decoded here before it reaches the parser, which only sees UTF-8 bytes.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace kavra {

struct IniFile::Impl {
    CSimpleIniA ini{true, false, false}; // keys and sections ignore letter case
};

IniFile::IniFile(QString path) : m_path(std::move(path)), d(std::make_unique<Impl>()) {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    // Files written on the host's machines are often Windows-1252; take them as such
    // when they are not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(bytes);
    if (utf8.hasError()) {
        QStringDecoder latin("windows-1252");
        bytes = QString(latin(bytes)).toUtf8();
        m_latin = true;
    } else {
        bytes = asUtf8.toUtf8();
    }
    m_loaded = d->ini.LoadData(bytes.constData(), size_t(bytes.size())) >= 0;
}

IniFile::~IniFile() = default;

bool IniFile::contains(const QString& section, const QString& key) const {
    return d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) !=
           nullptr;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const char* v =
        d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return v ? QString::fromUtf8(v) : fallback;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    // A line break inside a value would start a key or a section of its own
    // when the file is read back.
    d->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(),
                    singleLine(value).toUtf8().constData());
}

bool IniFile::save(QString* errorText) const {
    std::string text;
    if (d->ini.Save(text) < 0) {
        if (errorText)
            *errorText = fileErrorText(QStringLiteral("gravar"), m_path, QStringLiteral("erro ao compor o texto"));
        return false;
    }
    QByteArray bytes = QByteArray::fromStdString(text);
    if (m_latin) {
        QStringEncoder latin("windows-1252");
        bytes = latin(QString::fromUtf8(bytes));
    }
    return saveWholeFile(m_path, bytes, errorText);
}

} // namespace kavra

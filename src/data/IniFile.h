#pragma once

#include <QString>
#include <memory>

namespace kavra {

// An INI file with case-insensitive sections and keys. Saving keeps every
// section and key it did not touch, and the text encoding it was read in.
class IniFile {
public:
    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& path() const { return m_path; }
    // False when the file is missing or cannot be read; the values are then empty.
    bool loaded() const { return m_loaded; }

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key,
                  const QString& fallback = QString()) const;
    // Control characters in `value` are stored as spaces (singleLine).
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes the file; on failure returns false and sets errorText.
    bool save(QString* errorText = nullptr) const;

private:
    struct Impl;
    QString m_path;
    bool m_loaded = false;
    bool m_latin = false;
    std::unique_ptr<Impl> d;
};

} // namespace kavra

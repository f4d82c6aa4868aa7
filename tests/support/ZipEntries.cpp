/*
 * Reads every entry of a zip archive into a map of name to bytes through libzip, opening it
 * read-only. If any entry cannot be stat'ed, opened or read in full, the whole result is empty
 * instead of partial. After a successful open, the archive is discarded on every path, so nothing
 * is written back.
 */
#include "ZipEntries.h"

#include <QFile>

#include <zip.h>

namespace kavra::test {

QMap<QString, QByteArray> zipEntries(const QString& path) {
    QMap<QString, QByteArray> entries;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_file_t* f = zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0
                            ? zip_fopen_index(archive, zip_uint64_t(i), 0)
                            : nullptr;
        QByteArray data(f ? qsizetype(st.size) : 0, '\0');
        const bool read = f && zip_fread(f, data.data(), st.size) == zip_int64_t(st.size);
        if (f)
            zip_fclose(f);
        if (!read) {
            zip_discard(archive);
            return {};
        }
        entries.insert(QString::fromUtf8(st.name), data);
    }
    zip_discard(archive);
    return entries;
}

} // namespace kavra::test

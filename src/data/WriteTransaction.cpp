/*
 * Runs statements straight through the Firebird client API in a write transaction of its own, on
 * the database handle borrowed from an open QSqlDatabase. The constructor takes the handle and
 * starts the transaction. exec and select both go through Private::run, which follows these steps
 * in order: prepare, learn the statement type, describe and bind the parameters, describe the
 * output and give it buffers, then execute and read the rows. readValue converts each column. Any
 * failure inside run rolls the transaction back before throwing DatabaseError, so after a failure,
 * commit or rollback, every further exec or select throws "already ended". The destructor rolls
 * back whatever was not committed.
 */
#include "data/WriteTransaction.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QStringList>
#include <QTime>

#include <ibase.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace kavra {

namespace {

// These are the character-set numbers found in the low byte of sqlsubtype, plus the text blob
// subtype. Octets come back as raw bytes, the UTF8 and UNICODE_FSS widths drive fixedTextLength,
// and a subtype 1 blob is decoded as UTF-8 text.
constexpr short kCharsetOctets = 1;
constexpr short kCharsetUnicodeFss = 3;
constexpr short kCharsetUtf8 = 4;
constexpr short kBlobText = 1;
// ISC_DATE counts days from 17 November 1858, Julian day 2400001.
constexpr qint64 kIscDateEpoch = 2400001;
// The longest value a VARYING parameter can carry.
constexpr qsizetype kMaxVaryingBytes = 32765;

// A status vector reports an error when its first slot is 1 and its second holds a nonzero error
// code.
bool failed(const ISC_STATUS* status) {
    return status[0] == 1 && status[1] != 0;
}

// fb_interpret moves cursor along the vector and writes one line per call. The lines are joined
// with newlines, and the SQL code and the primary error code are kept beside the text.
DatabaseError engineError(const ISC_STATUS* status) {
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char line[1024];
    while (fb_interpret(line, sizeof line, &cursor) > 0)
        lines << QString::fromUtf8(line);
    return DatabaseError(lines.join(QLatin1Char('\n')), static_cast<int>(isc_sqlcode(status)),
                         static_cast<long>(status[1]));
}

// Both codes are 0 for errors detected on this side, before or without the engine.
DatabaseError clientError(const QString& text) {
    return DatabaseError(text, 0, 0);
}

// An XSQLDA with room for n variables, as the client API lays it out.
class Sqlda {
public:
    explicit Sqlda(int n) { resize(n); }
    // n is raised to at least 1, so a statement with no parameters still gets a valid area. calloc
    // zeroes every variable, and reset frees the old area.
    void resize(int n) {
        if (n < 1)
            n = 1;
        auto* p = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
        if (!p)
            throw std::bad_alloc();
        p->version = SQLDA_VERSION1;
        p->sqln = static_cast<ISC_SHORT>(n);
        m_p.reset(p);
    }
    XSQLDA* get() const { return m_p.get(); }
    int count() const { return m_p->sqld; }
    // After a describe, sqld holds the real number of variables and sqln the room there is, so a
    // larger sqld means the variables did not fit.
    bool tooSmall() const { return m_p->sqld > m_p->sqln; }
    XSQLVAR& var(int i) const { return *(m_p->sqlvar + i); }

private:
    struct Free {
        void operator()(XSQLDA* p) const { std::free(p); }
    };
    std::unique_ptr<XSQLDA, Free> m_p;
};

// Drops the prepared statement when leaving run, even on a throw. Copying is deleted so the handle
// is freed once, and errors from freeing are ignored.
struct Statement {
    isc_stmt_handle handle = 0;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() {
        if (handle) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &handle, DSQL_drop);
        }
    }
};

// Copies the bytes out, so the char buffer needs no alignment for T.
template <typename T> T load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Replaces the type the engine described with the C type actually sent, and sets the nullable bit
// so the indicator is read. data owns the bytes, and sqldata points into it, so data must outlive
// the execute.
template <typename T> void put(XSQLVAR& var, std::vector<char>& data, short sqlType, T value) {
    data.resize(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    var.sqltype = static_cast<ISC_SHORT>(sqlType | 1);
    var.sqlscale = 0;
    var.sqlsubtype = 0;
    var.sqllen = static_cast<ISC_SHORT>(sizeof value);
    var.sqldata = data.data();
}

// Lays out a 2-byte length followed by the bytes; "abc" becomes 5 bytes, with 3 first. A value
// over 32765 bytes returns false, which run reports as a parameter that cannot be sent.
bool putText(XSQLVAR& var, std::vector<char>& data, const QByteArray& bytes, short charset) {
    if (bytes.size() > kMaxVaryingBytes)
        return false;
    const auto length = static_cast<ISC_SHORT>(bytes.size());
    data.resize(sizeof length + bytes.size());
    std::memcpy(data.data(), &length, sizeof length);
    std::memcpy(data.data() + sizeof length, bytes.constData(), bytes.size());
    var.sqltype = SQL_VARYING | 1;
    var.sqlscale = 0;
    var.sqlsubtype = charset; // text parameters name their character set here
    var.sqllen = length;
    var.sqldata = data.data();
    return true;
}

// For example, 2000-01-01 has Julian day 2451545, so it is sent as 51544.
ISC_DATE iscDate(const QDate& date) {
    return static_cast<ISC_DATE>(date.toJulianDay() - kIscDateEpoch);
}

// Milliseconds are scaled to the API's fractions of a second. With a precision of 10000 per
// second, 1.5 s is 1500 ms times 10, which is 15000.
ISC_TIME iscTime(const QTime& time) {
    return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * (ISC_TIME_SECONDS_PRECISION / 1000);
}

// The described type and sqllen are kept. The extra ISC_SHORT covers the length prefix of a
// VARYING type.
void putNull(XSQLVAR& var, std::vector<char>& data, ISC_SHORT& indicator) {
    indicator = -1;
    // The engine still expects a data area of the described type.
    data.assign(static_cast<size_t>(var.sqllen > 0 ? var.sqllen : 0) + sizeof(ISC_SHORT), 0);
    var.sqltype = static_cast<ISC_SHORT>(var.sqltype | 1);
    var.sqldata = data.data();
}

// Sets the variable to carry the value; false when its type cannot be sent.
bool bindValue(XSQLVAR& var, const QVariant& value, std::vector<char>& data, ISC_SHORT& indicator) {
    // The caller's indicator is attached before any branch, so both NULL and non-NULL values are
    // read through it.
    var.sqlind = &indicator;
    indicator = 0;
    if (value.isNull()) {
        putNull(var, data, indicator);
        return true;
    }
    // Every integer kind up to LongLong goes as a 64-bit integer, Float goes as a double, text
    // goes as UTF-8 and byte arrays as octets. Any other type, such as a list, reaches default and
    // is refused.
    switch (value.typeId()) {
    case QMetaType::Bool:
        put<FB_BOOLEAN>(var, data, SQL_BOOLEAN, value.toBool() ? FB_TRUE : FB_FALSE);
        return true;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        put<ISC_INT64>(var, data, SQL_INT64, value.toLongLong());
        return true;
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // For example, 2^63 is one above the largest ISC_INT64, so it is refused rather than
        // wrapped to a negative number.
        if (v > static_cast<qulonglong>(std::numeric_limits<ISC_INT64>::max()))
            return false;
        put<ISC_INT64>(var, data, SQL_INT64, static_cast<ISC_INT64>(v));
        return true;
    }
    case QMetaType::Float:
    case QMetaType::Double:
        put<double>(var, data, SQL_DOUBLE, value.toDouble());
        return true;
    case QMetaType::QString:
        return putText(var, data, value.toString().toUtf8(), kCharsetUtf8);
    case QMetaType::QByteArray:
        return putText(var, data, value.toByteArray(), kCharsetOctets);
    // An empty date or time field gives an invalid value: it is stored as NULL.
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (!date.isValid())
            putNull(var, data, indicator);
        else
            put<ISC_DATE>(var, data, SQL_TYPE_DATE, iscDate(date));
        return true;
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        if (!time.isValid())
            putNull(var, data, indicator);
        else
            put<ISC_TIME>(var, data, SQL_TYPE_TIME, iscTime(time));
        return true;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) {
            putNull(var, data, indicator);
        } else {
            ISC_TIMESTAMP ts;
            ts.timestamp_date = iscDate(dt.date());
            ts.timestamp_time = iscTime(dt.time());
            put<ISC_TIMESTAMP>(var, data, SQL_TIMESTAMP, ts);
        }
        return true;
    }
    default:
        return false;
    }
}

// A CHAR(n) value in a multi-byte character set arrives padded with spaces up
// to n times the widest character; the value itself is its first n characters.
qsizetype fixedTextLength(const char* p, qsizetype length, short charset) {
    const int width = charset == kCharsetUtf8 ? 4 : charset == kCharsetUnicodeFss ? 3 : 1;
    if (width == 1)
        return length;
    // For example, in a UTF8 CHAR(3) the value éab arrives as 12 bytes: 4 bytes of value and 8
    // spaces. That gives 3 characters, and the cut falls at byte 4, where the fourth character
    // would begin.
    const qsizetype characters = length / width;
    qsizetype seen = 0;
    for (qsizetype i = 0; i < length; ++i) {
        // A byte of the form 10xxxxxx continues a UTF-8 character, and every other byte starts
        // one.
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) {
            if (seen == characters)
                return i;
            ++seen;
        }
    }
    return length;
}

QVariant textValue(const char* p, qsizetype length, short charset, bool fixed) {
    // Octets come back as raw bytes, with no cutting or decoding.
    if (charset == kCharsetOctets)
        return QByteArray(p, length);
    if (fixed)
        length = fixedTextLength(p, length, charset);
    return QString::fromUtf8(p, length);
}

QVariant scaledValue(qint64 v, int scale) {
    // A scale of 0 keeps an exact qint64. Otherwise the value becomes a double; for example, 12345
    // with scale -2 gives 123.45.
    if (scale == 0)
        return v;
    const double factor = std::pow(10.0, std::abs(scale));
    return scale < 0 ? static_cast<double>(v) / factor : static_cast<double>(v) * factor;
}

} // namespace

// db is the connection's handle, borrowed and never detached here. tr is 0 whenever no transaction
// is open, and every public entry checks it.
struct WriteTransaction::Private {
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;

    // The rollback status is ignored, and tr is cleared even when the rollback fails.
    void rollbackQuietly() noexcept {
        if (tr) {
            ISC_STATUS_ARRAY status;
            isc_rollback_transaction(status, &tr);
            tr = 0;
        }
    }
    // Every failure ends the transaction, so a half-done save is never committed.
    [[noreturn]] void fail(const DatabaseError& error) {
        rollbackQuietly();
        throw error;
    }
    [[noreturn]] void fail(const ISC_STATUS* status) { fail(engineError(status)); }
    void check(const ISC_STATUS* status) {
        if (failed(status))
            fail(status);
    }

    void describe(Statement& stmt, Sqlda& sqlda, bool input);
    QVariant readValue(const XSQLVAR& var);
    QVariant readBlob(ISC_QUAD id, bool text);
    qint64 changedRecords(Statement& stmt);
    QList<QVariantList> run(const QString& sql, const QVariantList& binds, bool wantRows,
                            qint64* changed);
};

// The first pass uses the area's current room. When the engine reports more variables than fit,
// the area is resized to that count and described again, so the second pass always fits. For
// example, Sqlda(8) with 12 columns grows to 12.
void WriteTransaction::Private::describe(Statement& stmt, Sqlda& sqlda, bool input) {
    ISC_STATUS_ARRAY status;
    for (int pass = 0; pass < 2; ++pass) {
        if (input)
            isc_dsql_describe_bind(status, &stmt.handle, SQLDA_VERSION1, sqlda.get());
        else
            isc_dsql_describe(status, &stmt.handle, SQLDA_VERSION1, sqlda.get());
        check(status);
        if (!sqlda.tooSmall())
            return;
        sqlda.resize(sqlda.count());
    }
}

// The blob is read in segments of up to 16384 bytes. isc_segment marks a segment longer than the
// buffer, and its remainder comes on the next call. On any other error the message is taken before
// the close call overwrites status.
QVariant WriteTransaction::Private::readBlob(ISC_QUAD id, bool text) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    isc_open_blob2(status, &db, &tr, &blob, &id, 0, nullptr);
    check(status);
    QByteArray bytes;
    char segment[16384];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof segment, segment);
        if (rc == isc_segstr_eof)
            break;
        if (rc != 0 && rc != isc_segment) {
            const DatabaseError error = engineError(status);
            isc_close_blob(status, &blob);
            fail(error);
        }
        bytes.append(segment, got);
    }
    isc_close_blob(status, &blob);
    check(status);
    if (text)
        return QString::fromUtf8(bytes);
    return bytes;
}

QVariant WriteTransaction::Private::readValue(const XSQLVAR& var) {
    // A cleared nullable bit means the column cannot be NULL, and then the indicator is not
    // consulted.
    if ((var.sqltype & 1) && *var.sqlind == -1)
        return {};
    const char* p = var.sqldata;
    // The character set sits in the low byte of sqlsubtype. The type is masked with ~1 to drop the
    // nullable bit.
    const short charset = static_cast<short>(var.sqlsubtype & 0xFF);
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
        return textValue(p, var.sqllen, charset, true);
    case SQL_VARYING:
        return textValue(p + sizeof(ISC_SHORT), load<ISC_SHORT>(p), charset, false);
    case SQL_SHORT:
        return scaledValue(load<ISC_SHORT>(p), var.sqlscale);
    case SQL_LONG:
        return scaledValue(load<ISC_LONG>(p), var.sqlscale);
    case SQL_INT64:
        return scaledValue(load<ISC_INT64>(p), var.sqlscale);
    case SQL_FLOAT:
        return static_cast<double>(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_TYPE_DATE:
        // This is the inverse of iscDate, so 51544 reads back as 2000-01-01.
        return QDate::fromJulianDay(load<ISC_DATE>(p) + kIscDateEpoch);
    case SQL_TYPE_TIME:
        return QTime::fromMSecsSinceStartOfDay(
            static_cast<int>(load<ISC_TIME>(p) / (ISC_TIME_SECONDS_PRECISION / 1000)));
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        return QDateTime(QDate::fromJulianDay(ts.timestamp_date + kIscDateEpoch),
                         QTime::fromMSecsSinceStartOfDay(static_cast<int>(
                             ts.timestamp_time / (ISC_TIME_SECONDS_PRECISION / 1000))));
    }
    case SQL_BOOLEAN:
        return load<FB_BOOLEAN>(p) != FB_FALSE;
    case SQL_BLOB:
        // A text blob is decoded as UTF-8, and any other subtype comes back as bytes.
        return readBlob(load<ISC_QUAD>(p), var.sqlsubtype == kBlobText);
    case SQL_NULL:
        return {};
    default:
        // fail never returns, so this branch needs no return value.
        fail(clientError(QStringLiteral("Column %1 has a type that cannot be read (%2).")
                             .arg(QString::fromUtf8(var.aliasname, var.aliasname_length))
                             .arg(var.sqltype & ~1)));
    }
}

// The reply is one item byte, a 2-byte length and then sub-items, each an item byte, a 2-byte
// length and a value. Only the insert, update and delete counts are summed, so select counts are
// left out; an UPDATE of 3 rows gives 3. A reply without the records item gives 0.
qint64 WriteTransaction::Private::changedRecords(Statement& stmt) {
    static const char items[] = {isc_info_sql_records};
    char buffer[64];
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, &stmt.handle, sizeof items, items, sizeof buffer, buffer);
    check(status);
    if (buffer[0] != isc_info_sql_records)
        return 0;
    const char* p = buffer + 3;
    const char* end = p + isc_vax_integer(buffer + 1, 2);
    // The stated length is clamped to the buffer, so a bad length cannot walk past it.
    if (end > buffer + sizeof buffer)
        end = buffer + sizeof buffer;
    qint64 total = 0;
    // The loop stops at isc_info_end, or at a sub-item whose stated length would pass end.
    while (p + 3 <= end && *p != isc_info_end) {
        const char item = *p;
        const short length = static_cast<short>(isc_vax_integer(p + 1, 2));
        if (p + 3 + length > end)
            break;
        const qint64 count =
            isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p + 3), length);
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
            item == isc_info_req_delete_count)
            total += count;
        p += 3 + length;
    }
    return total;
}

QList<QVariantList> WriteTransaction::Private::run(const QString& sql, const QVariantList& binds,
                                                   bool wantRows, qint64* changed) {
    // Any call after commit, rollback or a failure stops here.
    if (!tr)
        throw clientError(QStringLiteral("The transaction has already ended."));
    ISC_STATUS_ARRAY status;
    Statement stmt;
    isc_dsql_allocate_statement(status, &db, &stmt.handle);
    check(status);
    // The statement text is sent as UTF-8.
    const QByteArray text = sql.toUtf8();
    // Length 0: the text is read up to its terminating zero, so it may exceed 64 KB.
    isc_dsql_prepare(status, &tr, &stmt.handle, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    check(status);

    static const char typeItem[] = {isc_info_sql_stmt_type};
    char typeBuffer[16];
    isc_dsql_sql_info(status, &stmt.handle, sizeof typeItem, typeItem, sizeof typeBuffer,
                      typeBuffer);
    check(status);
    long statementType = 0;
    // The reply is the item byte, a 2-byte length and the type value. When the item is missing the
    // type stays 0, which takes the path without a select.
    if (typeBuffer[0] == isc_info_sql_stmt_type)
        statementType =
            isc_vax_integer(typeBuffer + 3, static_cast<short>(isc_vax_integer(typeBuffer + 1, 2)));

    // The area is sized for the values given. If describe finds more parameters it grows, and the
    // count check below then fails. For example, two "?" with one value fails with 2 against 1.
    Sqlda in(static_cast<int>(binds.size()));
    describe(stmt, in, true);
    if (in.count() != binds.size())
        fail(clientError(QStringLiteral("The statement has %1 parameters but %2 values were given.")
                             .arg(in.count())
                             .arg(binds.size())));
    // Each parameter has its own buffer and indicator, kept until run returns. The outer vectors
    // are never resized, so the sqldata and sqlind pointers stay valid through the execute.
    std::vector<std::vector<char>> inData(binds.size());
    std::vector<ISC_SHORT> inIndicators(binds.size());
    for (int i = 0; i < in.count(); ++i) {
        if (!bindValue(in.var(i), binds.at(i), inData[i], inIndicators[i]))
            fail(clientError(QStringLiteral("Parameter %1 cannot be sent: a value of type %2.")
                                 .arg(i + 1)
                                 .arg(QString::fromLatin1(binds.at(i).typeName()))));
    }
    // When there are no parameters, a null input area is passed instead of an empty one.
    const XSQLDA* input = in.count() > 0 ? in.get() : nullptr;

    // Room for 8 columns to start; describe grows it to the real count.
    Sqlda out(8);
    describe(stmt, out, false);
    std::vector<std::vector<char>> outData(out.count());
    std::vector<ISC_SHORT> outIndicators(out.count());
    for (int i = 0; i < out.count(); ++i) {
        XSQLVAR& var = out.var(i);
        const bool varying = (var.sqltype & ~1) == SQL_VARYING;
        // A VARYING column also needs room for its 2-byte length prefix.
        outData[i].assign(static_cast<size_t>(var.sqllen) + (varying ? sizeof(ISC_SHORT) : 0), 0);
        var.sqldata = outData[i].data();
        var.sqlind = &outIndicators[i];
    }
    auto readRow = [&] {
        QVariantList row;
        row.reserve(out.count());
        for (int i = 0; i < out.count(); ++i)
            row << readValue(out.var(i));
        return row;
    };

    QList<QVariantList> rows;
    // exec on a select executes it but fetches no rows, because wantRows is false.
    if (statementType == isc_info_sql_stmt_select ||
        statementType == isc_info_sql_stmt_select_for_upd) {
        isc_dsql_execute(status, &tr, &stmt.handle, SQLDA_VERSION1, input);
        check(status);
        while (wantRows) {
            // A fetch returns 100 after the last row. Any other nonzero result is turned into a
            // failure by check.
            if (isc_dsql_fetch(status, &stmt.handle, SQLDA_VERSION1, out.get()) == 100)
                break;
            check(status);
            rows << readRow();
        }
    } else if (out.count() > 0) {
        // EXECUTE PROCEDURE with outputs and RETURNING give one row back.
        isc_dsql_execute2(status, &tr, &stmt.handle, SQLDA_VERSION1, input, out.get());
        check(status);
        if (wantRows)
            rows << readRow();
    } else {
        isc_dsql_execute(status, &tr, &stmt.handle, SQLDA_VERSION1, input);
        check(status);
    }
    // Only exec asks for the count; select passes nullptr and skips the info call.
    if (changed)
        *changed = changedRecords(stmt);
    return rows;
}

WriteTransaction::WriteTransaction(const QSqlDatabase& db) : d(std::make_unique<Private>()) {
    // The connection must be open and have a driver before its handle can be read.
    if (!db.isOpen() || !db.driver())
        throw clientError(QStringLiteral("The database connection is not open."));
    const QVariant handle = db.driver()->handle();
    // isc_db_handle is a plain typedef (unsigned int on 64-bit builds), so the
    // variant may carry the underlying type's name rather than the typedef's.
    const bool handleType = handle.metaType() == QMetaType::fromType<isc_db_handle>() ||
                            qstrcmp(handle.typeName(), "isc_db_handle") == 0;
    // The size check makes sure the variant's data really is as wide as an isc_db_handle before it
    // is read as one.
    if (!handleType || handle.metaType().sizeOf() != static_cast<qsizetype>(sizeof(isc_db_handle)))
        throw clientError(QStringLiteral("The connection does not use the Firebird client "
                                         "(its handle is a %1).")
                              .arg(QString::fromLatin1(handle.typeName())));
    // Only the handle's value is copied. The connection itself stays with the QSqlDatabase.
    d->db = *static_cast<const isc_db_handle*>(handle.constData());

    // The transaction can write and reads committed data, taking the latest committed version of
    // each record. On a lock conflict it waits rather than failing at once.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_wait};
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &d->tr, 1, &d->db, static_cast<short>(sizeof tpb), tpb);
    // tr is cleared after a failed start, so the destructor finds no transaction to roll back.
    if (failed(status)) {
        d->tr = 0;
        throw engineError(status);
    }
}

// Rolls back only when commit, rollback or a failure has not already ended the transaction.
WriteTransaction::~WriteTransaction() {
    d->rollbackQuietly();
}

// Returns the number of records inserted, updated and deleted, as changedRecords sums them.
qint64 WriteTransaction::exec(const QString& sql, const QVariantList& binds) {
    qint64 changed = 0;
    d->run(sql, binds, false, &changed);
    return changed;
}

// Fetches every row at once, each as a list of values in column order.
QList<QVariantList> WriteTransaction::select(const QString& sql, const QVariantList& binds) {
    return d->run(sql, binds, true, nullptr);
}

void WriteTransaction::commit() {
    if (!d->tr)
        throw clientError(QStringLiteral("The transaction has already ended."));
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &d->tr);
    // A failed commit goes through fail, so the transaction is rolled back before the error is
    // thrown.
    if (failed(status))
        d->fail(status);
    d->tr = 0;
}

void WriteTransaction::rollback() {
    // Rolling back an ended transaction does nothing, unlike commit, which throws.
    if (!d->tr)
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &d->tr);
    d->tr = 0; // retrying a failed rollback cannot help; the engine ends it on detach
    if (failed(status))
        throw engineError(status);
}

// False after commit, rollback, any failure, or a start that failed.
bool WriteTransaction::isActive() const {
    return d->tr != 0;
}

} // namespace kavra

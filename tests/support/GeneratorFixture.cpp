/*
 * Drives generator tests. The constructor builds the program folder, database and connection.
 * Statements load data, inputs() supplies default export parameters, and prepare() makes one
 * ExportRun at a time, bound to the recorder and the program's connection. Output is read back
 * relative to a temporary export root.
 */
#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "data/Connection.h"

#include <QFile>
#include <algorithm>

namespace kavra::test {

GeneratorFixture::GeneratorFixture(bool demo) : m_program(std::make_unique<ProgramFixture>()) {
    // A failed setup is kept in m_ready rather than reported here; tests are expected to check
    // ready() first.
    m_ready = m_program->withConnection(demo);
}

GeneratorFixture::~GeneratorFixture() {
    // The run is destroyed before the connection it was given is closed.
    m_run.reset();
    Connection::close();
}

bool GeneratorFixture::exec(const QString& sql) {
    return test::exec(sql);
}

bool GeneratorFixture::load(const QStringList& statements) {
    // all_of stops at the first false, so statements after a failing one are never run.
    return std::all_of(statements.cbegin(), statements.cend(),
                       [this](const QString& sql) { return exec(sql); });
}

ExportInputs GeneratorFixture::inputs(int month) const {
    ExportInputs in;
    in.month = month;
    in.root = root();
    in.municipio = QStringLiteral("035");
    in.empresa = QStringLiteral("1");
    return in;
}

ExportRun& GeneratorFixture::prepare(const ExportInputs& inputs, const QString& mexer) {
    // Each prepare replaces the previous run, so the returned reference stays valid only until the
    // next prepare or the fixture's end.
    m_run = std::make_unique<ExportRun>(recorder, Connection::database());
    m_run->prepare(inputs, mexer);
    return *m_run;
}

QString GeneratorFixture::root() const {
    // The trailing slash lets relative paths such as "03/GE201103.BAS" be appended directly.
    return m_root.path() + QLatin1Char('/');
}

QByteArray GeneratorFixture::file(const QString& relativePath) const {
    return readAll(root() + relativePath);
}

bool GeneratorFixture::exists(const QString& relativePath) const {
    return QFile::exists(root() + relativePath);
}

bool GeneratorFixture::load(std::span<const char* const> statements) {
    QStringList list;
    // The statements are decoded as UTF-8 so that accented names reach the database intact.
    for (const char* sql : statements)
        list << QString::fromUtf8(sql);
    return load(list);
}

bool GeneratorFixture::loadTwoOrgans() {
    return load({
        QStringLiteral(
            "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)"),
        QStringLiteral(
            "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('02', 99)"),
        QStringLiteral(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (1, 'PREFEITURA', '01')"),
        QStringLiteral(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (9, 'FUNDO', '01')"),
        QStringLiteral(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (20, 'OUTRO', '02')"),
    });
}

} // namespace kavra::test

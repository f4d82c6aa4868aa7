#pragma once

#include "RunRecorder.h"
#include "TestDatabase.h"

#include "export/ExportRun.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>
#include <span>

namespace kavra::test {

// A fresh empty database, a program folder and an export root, for driving one
// group of files and reading back its bytes.
class GeneratorFixture {
public:
    // An empty database, or the demo's.
    explicit GeneratorFixture(bool demo = false);
    ~GeneratorFixture();
    bool ready() const { return m_ready; }

    // Runs a statement on the fixture database; false (with a warning) on failure.
    bool exec(const QString& sql);
    // Runs the statements in order, up to the first that fails.
    bool load(const QStringList& statements);
    // The same for a test's table of UTF-8 statements.
    bool load(std::span<const char* const> statements);
    // Organ 01 of the municipality 35 with entities 1 (PREFEITURA) and 9 (FUNDO);
    // organ 02 of another municipality with entity 20 (OUTRO).
    bool loadTwoOrgans();
    // March 2011, municipality "035", entity 1, every option on, root = root().
    ExportInputs inputs(int month = 3) const;
    // An engine with its run fields set for the inputs; the test calls one group.
    ExportRun& prepare(const ExportInputs& inputs, const QString& mexer = QStringLiteral("2011"));
    QString root() const;
    // Bytes of a file under the root ("03/GE201103.BAS"); empty when missing.
    QByteArray file(const QString& relativePath) const;
    bool exists(const QString& relativePath) const;

    RunRecorder recorder;

private:
    std::unique_ptr<ProgramFixture> m_program;
    QTemporaryDir m_root;
    std::unique_ptr<ExportRun> m_run;
    bool m_ready = false;
};

} // namespace kavra::test

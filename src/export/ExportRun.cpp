#include "export/ExportRun.h"

#include "data/SaveFile.h"
#include "export/ExportError.h"
#include "export/ExportParams.h"
#include "export/FileCatalogue.h"
#include "export/FolderLock.h"
#include "export/Query.h"
#include "export/RecordHelpers.h"
#include "export/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace kavra {

namespace {
const QString kAtencao = QStringLiteral("Atenção");
const QString kInterrompido = QStringLiteral("Lançamento interrompido!!!");
const QString kCancelada = QStringLiteral("Operação Cancelada!!");

bool isDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Four digits from 1900 on: the year goes into every file name and date.
bool isValidYear(const QString& mexer) {
    return mexer.size() == 4 && isDigits(mexer) && mexer.toInt() >= 1900;
}

// Records write the municipality in a three-character field: a longer code
// would be cut there while the statements select another municipality.
constexpr int kMunicipioWidth = 3;
// The entity is bound to an integer column.
constexpr int kEmpresaDigits = 9;

// A record with an amount that has no decimal form is left out of its file.
constexpr int kSeqValorInvalido = 0;

} // namespace

void FileWriter::write(const Record& record) {
    ++m_records;
    if (!record.invalidFields().isEmpty()) {
        // No made-up number goes to the court: the record stays out and the
        // user is told where it came from.
        QStringList fields;
        for (int f : record.invalidFields())
            fields << QString::number(f);
        const QString type = record.line().section(QLatin1Char(','), 0, 0).remove(QLatin1Char('"'));
        error(kSeqValorInvalido, QStringLiteral("VALOR INVÁLIDO"),
              QStringLiteral("ARQUIVO: %1 REGISTRO: %2")
                  .arg(QFileInfo(m_file.path()).fileName())
                  .arg(m_records),
              QStringLiteral("O registro %1 tem um valor não numérico (infinito ou indefinido) no "
                             "campo %2 e não foi gravado no arquivo.")
                  .arg(type, fields.join(QStringLiteral(", "))),
              QStringLiteral("Confira na base de dados os valores de origem deste registro e "
                             "gere os arquivos novamente."));
        return;
    }
    m_file.writeLine(record.line());
}

void FileWriter::error(int seq, const QString& tipo, const QString& id, const QString& erro,
                       const QString& solucao) {
    m_run.logError(seq, tipo, id, erro, solucao);
    m_hasErrors = true;
}

ExportRun::ExportRun(ExportObserver& observer, const QSqlDatabase& database)
    : m_observer(observer), m_db(database) {
    QObject::connect(&m_status, &StatusList::lineReported, [this](int row) {
        m_observer.fileReported(m_status.lines().at(row));
    });
}

QString ExportRun::firstDay(int month, int year) {
    return QStringLiteral("'01.%1.%2'").arg(month, 2, 10, QLatin1Char('0')).arg(year);
}

QString ExportRun::lastDay(int month, int year) {
    return QStringLiteral("'%1.%2.%3'")
        .arg(UltimoDiaMes(month, year), 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year);
}

QString ExportRun::monthFolder(const QString& root, const QString& folderName) {
    QString folder = root;
    // A root typed without its final separator still holds the month folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) &&
        !folder.endsWith(QLatin1Char('\\')))
        folder += QDir::separator();
    return folder + folderName + QDir::separator();
}

QString ExportRun::monthFolderName() const {
    return QStringLiteral("%1").arg(m_in.month, 2, 10, QLatin1Char('0'));
}

QVariant ExportRun::municipio() const {
    return QVariant(m_in.municipio.toLongLong());
}

QString ExportRun::folderPath(const QString& folderName) const {
    return monthFolder(m_in.root, folderName.isEmpty() ? monthFolderName() : folderName);
}

QString ExportRun::filePath(const QString& folderName, const QString& code,
                            const QString& extension) const {
    return folderPath(folderName) + code + m_stamp + extension;
}

void ExportRun::show(const QString& caption, const QString& text, MessageIcon icon) {
    m_observer.show({caption, text, icon});
}

void ExportRun::setLabel(const QString& label) {
    m_progress.label = label;
    notifyProgress();
}

void ExportRun::notifyProgress() {
    m_observer.progressChanged(m_progress);
}

void ExportRun::advanceTodos() {
    ++m_progress.todosValue;
    notifyProgress();
}

void ExportRun::checkCancel() {
    m_observer.processPendingEvents();
    if (m_parar.load()) {
        show(kAtencao, kCancelada, MessageIcon::Information);
        throw RunCancelled{};
    }
}

void ExportRun::ensureFolder(const QString& folderName) {
    const QString path = folderPath(folderName);
    // An empty root would put the month folder into the working directory.
    const bool rootGiven = !m_in.root.trimmed().isEmpty();
    if (rootGiven && !QDir(path).exists())
        QDir().mkdir(path); // one level only: the root folder must exist
    if (!rootGiven || !QDir(path).exists()) {
        show(kAtencao,
             QStringLiteral("Operação Cancelada Diretório (%1), não Encontradado!")
                 .arg(QDir::toNativeSeparators(path)),
             MessageIcon::Warning);
        throw RunAborted{};
    }
}

void ExportRun::logError(int seq, const QString& tipo, const QString& id, const QString& erro,
                         const QString& solucao) {
    m_log.ESCREVE_ERRO(seq, tipo, id, erro, solucao);
}

void ExportRun::writeFile(const FileSpec& spec) {
    std::optional<QSqlQuery> q;
    std::optional<Row> row;
    writeFile(
        spec,
        [&] {
            if (spec.skipQuery)
                return 0;
            // The rows are counted before writing so the file's bar has its maximum.
            q.emplace(runStatement(m_db, spec.sql, spec.binds, false));
            const int count = countRows(*q);
            row.emplace(*q);
            return count;
        },
        [&](int i, FileWriter& writer) {
            if (i > 0 && !fetchNext(*q))
                throw QueryError(QStringLiteral("A consulta terminou antes da linha %1.").arg(i + 1));
            spec.writeRow(*row, writer);
        });
}

void ExportRun::writeFile(const FileSpec& spec, const std::function<int()>& load,
                          const std::function<void(int, FileWriter&)>& writeItem) {
    const QString path = filePath(spec.folderName, spec.code, spec.extension);
    m_status.ESCREVE_ESTATUS(path, FileStatus::SendoPreenchido);
    QString pending = FileStatus::ComSucesso;
    // Until commit() the file has a temporary name: an error below leaves no
    // file under the final name and the line at "Sendo Preenchido".
    TextFile file(path);
    file.create();
    setLabel(spec.label);

    int rows = 0;
    try {
        rows = load();
        if (rows > 0) {
            m_progress.parteMaximum = rows;
            m_progress.parteValue = 0;
            FileWriter writer(*this, file);
            for (int i = 0; i < rows; ++i) {
                writeItem(i, writer);
                ++m_progress.parteValue;
                notifyProgress();
            }
            if (writer.hasErrors())
                pending = FileStatus::DadosIncorretos;
        } else {
            pending = FileStatus::NenhumaInformacao;
        }
    } catch (const QueryError& e) {
        throw ExportError(QStringLiteral("Erro ao ler da base de dados os dados do arquivo %1:\n%2")
                              .arg(QFileInfo(path).fileName(), e.text()));
    }

    advanceTodos();
    if (rows > 0)
        file.commit();
    else
        file.discard();
    m_status.ESCREVE_ESTATUS(path, pending);
    saveLog();
    if (rows > 0 && spec.driverFile)
        m_exported = true;
    checkCancel();
}

void ExportRun::saveLog() {
    QString error;
    if (!m_log.saveIfChanged(&error))
        throw ExportError(error);
}

void ExportRun::listFile(const QString& code, const QString& extension, const QString& label) {
    setLabel(label);
    m_status.ESCREVE_ESTATUS(filePath({}, code, extension), FileStatus::NaoGerado);
    advanceTodos();
    m_observer.processPendingEvents();
}

bool ExportRun::preconditionFound(const QString& sql) {
    QSqlQuery q = runStatement(m_db, sql);
    return fetchNext(q);
}

bool ExportRun::prepare(const ExportInputs& inputs, const QString& mexer) {
    m_in = inputs;
    m_in.municipio = m_in.municipio.trimmed();
    m_mexer = mexer;
    bool yearOk = false;
    const int year = m_mexer.toInt(&yearOk);
    if (!yearOk || m_in.month < 1 || m_in.month > 12)
        return false;
    m_dtIni = firstDay(m_in.month, year);
    m_dtFim = lastDay(m_in.month, year);
    m_stamp = m_dtFim.mid(7, 4) + m_dtFim.mid(4, 2);
    return true;
}

bool ExportRun::checkInputs() {
    if (m_in.month < 1 || m_in.month > 12) {
        show(kAtencao, QStringLiteral("Escolha o Mês de Referência !"), MessageIcon::Information);
        return false;
    }
    if (!prepare(m_in, m_mexer)) {
        show(QStringLiteral("Erro"),
             QStringLiteral("'%1' não é um valor inteiro válido.").arg(m_mexer), MessageIcon::Error);
        return false;
    }

    if (preconditionFound(QStringLiteral(
            "SELECT ORDPAG.ORDPG FROM ORDPAG INNER JOIN RATEIO_PAGAMENTO RP ON "
            "RP.ORDPG=ORDPAG.ORDPG WHERE ID IS NULL AND ORDPAG.COMP='S' AND ORDPAG.DTPAG >= ") +
                          m_dtIni + QStringLiteral(" AND ORDPAG.DTPAG <= ") + m_dtFim)) {
        show(kInterrompido,
             QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!\n"
                            "Entre no módulo contas, no menu \"Conta Corrente\" - \"6-Ordem de "
                            "pagamento\" - \"6-Efetuar Rateio dos cheques p/ empenhos\""),
             MessageIcon::Warning);
        return false;
    }
    if (preconditionFound(
            QStringLiteral("SELECT * FROM CONDIA WHERE IE IN (1,2,3) AND BALCO LIKE '3%'"))) {
        show(kInterrompido,
             QStringLiteral("Lançamento de Abertura do Balanço Patrimonial no Módulo Diário Razão "
                            "não foi Efetuado,!\nIsto pode Interferir na Analise de Alguns Arquivos "
                            "como:\n          \"CONTAS ESTRA-ORÇAMENTÁRIAS\""),
             MessageIcon::Warning);
        return false;
    }
    if (!isValidYear(m_mexer)) {
        show(kAtencao, QStringLiteral("O Exercício (%1) não é Válido!").arg(m_mexer),
             MessageIcon::Information);
        return false;
    }
    if (m_in.empresa.trimmed().isEmpty()) {
        show(kAtencao, QStringLiteral("Entidade Contábil,\nNão Pode Ficar Vázio!"),
             MessageIcon::Information);
        return false;
    }
    // The entity goes to the database as a bound integer.
    const QString empresa = m_in.empresa.trimmed();
    if (!isDigits(empresa) || empresa.size() > kEmpresaDigits) {
        show(kAtencao,
             QStringLiteral("A Entidade Contábil (%1) não é Válida!\nInforme somente números.")
                 .arg(m_in.empresa),
             MessageIcon::Information);
        return false;
    }
    // The code goes to the database as a bound number and into every record.
    const QString municipio = m_in.municipio.trimmed();
    if (!isDigits(municipio) || municipio.size() > kMunicipioWidth) {
        show(kAtencao,
             QStringLiteral("O Código do Município (%1) não é Válido!\nInforme somente números, "
                            "no máximo três.")
                 .arg(m_in.municipio),
             MessageIcon::Information);
        return false;
    }
    return true;
}

RunResult ExportRun::run(const ExportInputs& inputs, const QString& mexer) {
    m_in = inputs;
    m_mexer = mexer;
    // Step 1: a clean start.
    m_status.clear();
    m_progress = {};
    notifyProgress();
    m_visualizarErros = false;
    m_parar.store(false);
    m_exported = false;
    m_log.clearRunErrorFlag();

    RunResult result = RunResult::Failed;
    FolderLock monthLock, openingLock;
    try {
        result = checkInputs() ? produceRun(monthLock, openingLock) : RunResult::Refused;
    } catch (const RunCancelled&) {
        result = RunResult::Cancelled;
    } catch (const RunAborted&) {
        result = RunResult::Failed;
    } catch (const RunRefused&) {
        result = RunResult::Refused;
    } catch (const ExportError& e) {
        show(QStringLiteral("Erro"), e.text(), MessageIcon::Error);
        result = RunResult::Failed;
    } catch (const std::exception& e) {
        // Whatever went wrong, the clean-up below must still run.
        show(QStringLiteral("Erro"), QString::fromLocal8Bit(e.what()), MessageIcon::Error);
        result = RunResult::Failed;
    } catch (...) {
        show(QStringLiteral("Erro"), QStringLiteral("Erro inesperado na geração dos arquivos."),
             MessageIcon::Error);
        result = RunResult::Failed;
    }
    cleanUp();
    return result;
}

RunResult ExportRun::produceRun(FolderLock& monthLock, FolderLock& openingLock) {
    m_observer.runningChanged(true);
    // The folders are taken before anything is written, so a second run into
    // them stops before it touches the settings, the log or a file.
    lockFolder(monthLock, {});
    if (m_in.inicial)
        lockFolder(openingLock, QStringLiteral("00"));
    QString error;
    if (!ExportParams::save(m_in, &error))
        throw ExportError(error);
    if (!m_log.reset(&error))
        throw ExportError(error);

    m_progress.todosMaximum = 38 + (m_in.inicial ? 4 : 0) + (m_in.licitacao ? 7 : 0) +
                              (m_in.contratos ? 2 : 0) + (m_in.obras ? 1 : 0) +
                              (m_in.patrimonio ? 4 : 0) + (m_in.pessoal ? 9 : 0);
    notifyProgress();
    checkCancel();
    ensureFolder({});
    produceFiles();

    m_progress = {};
    notifyProgress();
    if (m_log.runErrorFlag()) {
        show(kAtencao,
             QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
             MessageIcon::Warning);
        m_visualizarErros = true;
        return RunResult::WithErrors;
    }
    if (m_exported) {
        show(kAtencao, QStringLiteral("Arquivos Gerados Com Sucesso!"), MessageIcon::Information);
        return RunResult::Success;
    }
    show(kAtencao, QStringLiteral("Nenhum Arquivo para Ser Exportado....!"),
         MessageIcon::Information);
    return RunResult::NothingExported;
}

void ExportRun::lockFolder(FolderLock& lock, const QString& folderName) {
    ensureFolder(folderName);
    QString holder;
    if (lock.lock(folderPath(folderName), &holder)) {
        // Half-written files of a run that was killed: only this run writes here now.
        const QDir folder(folderPath(folderName));
        for (const QString& name : folder.entryList({QStringLiteral("??") + m_stamp +
                                                     QStringLiteral(".???.tmp")},
                                                    QDir::Files | QDir::Hidden))
            QFile::remove(folder.filePath(name));
        return;
    }
    show(kAtencao,
         QStringLiteral("A pasta %1 está sendo usada por outra geração de arquivos%2.\n"
                        "Aguarde o fim dessa geração ou escolha outra pasta.")
             .arg(QDir::toNativeSeparators(folderPath(folderName)),
                  holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder)),
         MessageIcon::Warning);
    throw RunRefused{};
}

void ExportRun::cleanUp() {
    m_progress = {};
    notifyProgress();
    QString error;
    // What was logged stays available to the report even when the run stopped early.
    if (m_log.runErrorFlag() && !m_log.saveIfChanged(&error))
        show(QStringLiteral("Erro"), error, MessageIcon::Error);
    m_observer.runningChanged(false);
}

QStringList ExportRun::groupsNotWrittenYet(const ExportInputs& in) {
    // Each group leaves this list when it joins produceFiles().
    QStringList out{QStringLiteral("receitas (TR, AT, TX, AX)")};
    if (in.licitacao)
        out << QStringLiteral("licitações (LI, PE, CL, MC, LT, TL, DL)");
    if (in.contratos)
        out << QStringLiteral("contratos (CO, CT)");
    out << QStringLiteral("despesas (NE, LQ, NF, IF, NP, PF, CP, AE, EF, RP, DP, EL, EG, XD, XE)");
    out << (in.prefeituraOuCamara() ? QStringLiteral("créditos adicionais (CA, FA, RT, DT)")
                                    : QStringLiteral("créditos adicionais (RT, DT)"));
    out << QStringLiteral("convênios, diárias e variações (CF, DA, VI)");
    if (in.obras)
        out << QStringLiteral("obras (OS)");
    if (in.patrimonio)
        out << QStringLiteral("patrimônio (BP, BO, RB, BN)");
    return out;
}

void ExportRun::produceFiles() {
    // The files of a month, always in this order. Groups not listed here yet
    // (receipts, procurement, contracts, expense documents, credits, other
    // monthly files, works, assets) join it in their place.
    if (m_in.inicial) {
        ARQUIVOS_ORCAMENTO(QStringLiteral("00"));
        checkCancel();
    }
    ARQUIVOS_ORCAMENTO(monthFolderName());
    checkCancel();
    ARQUIVOS_BASICOS();
    checkCancel();
    BALANCETES();
    if (m_in.pessoal) {
        ARQUIVOS_FOLHA();
        checkCancel();
    }
    ARQUIVO_RESPONSAVEIS();
}

} // namespace kavra

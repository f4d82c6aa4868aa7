#include "export/ExportRun.h"

#include "export/ExportError.h"
#include "export/ExportParams.h"
#include "export/FileCatalogue.h"
#include "export/Query.h"
#include "export/RecordHelpers.h"
#include "export/TextFile.h"

#include <QDir>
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

} // namespace

void FileWriter::write(const Record& record) {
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
    if (!QDir(path).exists())
        QDir().mkdir(path); // one level only: the root folder must exist
    if (!QDir(path).exists()) {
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
            if (!q->last()) {
                if (q->lastError().isValid())
                    throw ExportError(q->lastError().text());
                return 0;
            }
            const int count = q->at() + 1;
            q->first();
            row.emplace(*q);
            return count;
        },
        [&](int i, FileWriter& writer) {
            if (i > 0)
                q->next();
            spec.writeRow(*row, writer);
        });
}

void ExportRun::writeFile(const FileSpec& spec, const std::function<int()>& load,
                          const std::function<void(int, FileWriter&)>& writeItem) {
    const QString path = filePath(spec.folderName, spec.code, spec.extension);
    m_status.ESCREVE_ESTATUS(path, FileStatus::SendoPreenchido);
    QString pending = FileStatus::ComSucesso;
    TextFile file(path);
    file.create();
    setLabel(spec.label);

    const int rows = load();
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

    advanceTodos();
    file.close();
    m_status.ESCREVE_ESTATUS(path, pending);
    if (rows > 0 && spec.driverFile)
        m_exported = true;
    checkCancel();
}

void ExportRun::listFile(const QString& code, const QString& extension, const QString& label) {
    setLabel(label);
    m_status.ESCREVE_ESTATUS(filePath({}, code, extension), FileStatus::NaoGerado);
    advanceTodos();
    m_observer.processPendingEvents();
}

bool ExportRun::preconditionFound(const QString& sql) {
    QSqlQuery q = runStatement(m_db, sql);
    return q.next();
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
    if (m_mexer.size() != 4) {
        show(kAtencao, QStringLiteral("O Exercício (%1) não é Válido!").arg(m_mexer),
             MessageIcon::Information);
        return false;
    }
    if (m_in.empresa.trimmed().isEmpty()) {
        show(kAtencao, QStringLiteral("Entidade Contábil,\nNão Pode Ficar Vázio!"),
             MessageIcon::Information);
        return false;
    }
    // The code goes to the database as a bound number: only digits are accepted.
    if (!isDigits(m_in.municipio.trimmed())) {
        show(kAtencao,
             QStringLiteral("O Código do Município (%1) não é Válido!\nInforme somente números.")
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

    RunResult result = RunResult::Failed;
    try {
        if (!checkInputs()) {
            cleanUp();
            return RunResult::Refused;
        }
        m_observer.runningChanged(true);
        QString error;
        if (!ExportParams::save(m_in, &error))
            throw ExportError(error);
        if (!m_log.reset(&error))
            throw ExportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(ErrorLog::filePath()), error));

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
                 QStringLiteral(
                     "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
                 MessageIcon::Warning);
            m_visualizarErros = true;
            result = RunResult::WithErrors;
        } else if (m_exported) {
            show(kAtencao, QStringLiteral("Arquivos Gerados Com Sucesso!"), MessageIcon::Information);
            result = RunResult::Success;
        } else {
            show(kAtencao, QStringLiteral("Nenhum Arquivo para Ser Exportado....!"),
                 MessageIcon::Information);
            result = RunResult::NothingExported;
        }
    } catch (const RunCancelled&) {
        result = RunResult::Cancelled;
    } catch (const RunAborted&) {
        result = RunResult::Failed;
    } catch (const ExportError& e) {
        show(QStringLiteral("Erro"), e.text(), MessageIcon::Error);
        result = RunResult::Failed;
    }
    cleanUp();
    return result;
}

void ExportRun::cleanUp() {
    m_progress = {};
    notifyProgress();
    QString error;
    // What was logged stays available to the report even when the run stopped early.
    if (m_log.runErrorFlag() && !m_log.save(&error))
        show(QStringLiteral("Erro"),
             QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                 .arg(QDir::toNativeSeparators(ErrorLog::filePath()), error),
             MessageIcon::Error);
    m_observer.runningChanged(false);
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

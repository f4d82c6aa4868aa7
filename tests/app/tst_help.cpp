/*
 * Checks the program's own help. Every "::/NAME.htm" topic string found in the source tree must
 * resolve to a page whose title matches the topic table. Pages may link only to files that exist,
 * and the error page must name each entry type. F1 or the "Ajuda" button on each form must open
 * that form's page in one reused HelpWindow. The fixture is opened once for all tests; each test
 * then starts with an empty message list and ends with every visible help window deleted, so
 * window counts start from none.
 */
#include "FormsFixture.h"
#include "TestFiles.h"

#include "app/ExportForm.h"
#include "app/MainWindow.h"
#include "data/ProgramFolder.h"
#include "help/HelpTopics.h"
#include "registers/CadObras.h"
#include "registers/CaminhoNotas.h"
#include "registers/Folha.h"
#include "registers/Gestores.h"
#include "registers/Lista.h"
#include "registers/M9.h"
#include "registers/MappingForms.h"
#include "registers/OrgaoDAK.h"
#include "registers/Responsaveis.h"
#include "utilities/PayrollComparisonForm.h"
#include "widgets/Dialogs.h"
#include "widgets/HelpWindow.h"
#include "widgets/OpenHelp.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <algorithm>
#include <functional>
#include <memory>

using namespace kavra;
using namespace kavra::app;

namespace {
using Factory = std::function<QWidget*()>;

// Scans every widget rather than only top-level ones, so a help window parented to a form is found
// too; hidden windows are left out.
QList<HelpWindow*> helpWindows() {
    QList<HelpWindow*> found;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* h = qobject_cast<HelpWindow*>(w); h && h->isVisible())
            found << h;
    return found;
}

// Deleting rather than hiding means a window from one test can never be reused or counted by the
// next.
void closeHelpWindows() {
    for (HelpWindow* h : helpWindows())
        delete h;
}

QString pageText(const QString& page) {
    QFile file(helpPagePath(page));
    // A missing or unreadable page gives an empty string, which the tests take to mean the page is
    // not there.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// Registering the std::function type lets a widget factory be a QTest data column in
// f1OpensTheFormsTopic_data.
Q_DECLARE_METATYPE(Factory)

// The program's own help: every form opens its page with F1 and with its
// "Ajuda" button, and every page a form or a page names is there.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(forms.open(true)); }
    // Cleared per test so each isEmpty check sees only what that test caused.
    void init() { dialogs.messages.clear(); }
    void cleanup() { closeHelpWindows(); }
    void everyTopicNamedInTheSourcesHasItsPage();
    void pagesLinkOnlyToPagesThatExist();
    void errorPageListsEveryEntryType_data();
    void errorPageListsEveryEntryType();
    void f1OpensTheFormsTopic_data();
    void f1OpensTheFormsTopic();
    void dialogWithoutTopicAnswersWithItsForms();
    void unknownTopicShowsTheContents();
    void helpWithoutFileOrViewerShowsOwnPage();

private:
    test::FormsFixture forms;
    // Aliases the fixture's recorder; tests set nothing on it, they only read the messages it
    // collected.
    test::RecordingDialogs& dialogs = forms.dialogs;
};

void TestHelp::everyTopicNamedInTheSourcesHasItsPage() {
    // A form names its topic as "::/NAME.htm"; every one of them must answer.
    static const QRegularExpression topic(QStringLiteral("\"(::/[A-Za-z0-9_]+\\.htm)\""));
    QStringList named;
    // KAVRA_SOURCE_DIR is joined to "/src" at compile time; the walk reads headers and sources in
    // every subfolder.
    QDirIterator it(QStringLiteral(KAVRA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = QString::fromUtf8(test::readAll(it.next()));
        for (auto m = topic.globalMatch(source); m.hasNext();)
            named << m.next().captured(1);
    }
    named.removeDuplicates();
    // Many forms can share one topic, hence the dedup; the floor of 14 makes the test fail if the
    // scan finds nothing rather than pass with no checks.
    QVERIFY(named.size() >= 14);
    for (const QString& t : named) {
        const auto found = findHelpTopic(t);
        QVERIFY2(found, qPrintable(t));
        const QString text = pageText(found->page);
        // The page's <title> must equal the table's title exactly, so renaming either side alone
        // fails here.
        QVERIFY2(text.contains(QStringLiteral("<title>") + found->title + QStringLiteral("</title>")),
                 qPrintable(found->page));
    }
    // The table holds no page the program cannot show.
    for (const HelpTopic& t : helpTopics())
        QVERIFY2(!pageText(t.page).isEmpty(), qPrintable(t.page));
}

void TestHelp::pagesLinkOnlyToPagesThatExist() {
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    int links = 0;
    for (const HelpTopic& t : helpTopics()) {
        const QString text = pageText(t.page);
        // The ++links in the increment counts every href checked, across all pages.
        for (auto m = link.globalMatch(text); m.hasNext(); ++links) {
            const QString target = m.next().captured(1);
            QVERIFY2(QFile::exists(helpPagePath(target)), qPrintable(t.page + " -> " + target));
        }
    }
    // A lower bound so a broken regex or empty pages cannot pass with zero links checked.
    QVERIFY(links > 40);
}

void TestHelp::errorPageListsEveryEntryType_data() {
    // Each row is named by the type itself, so a failure reports which type the error page lacks.
    QTest::addColumn<QString>("tipo");
    // What the run logs, then what "Verificar Cadastros" finds.
    for (const char* tipo :
         {"EMPENHO", "FORNECEDOR NÃO CADASTRADO", "OÇAMENTO", "BALANCETE",
          "CONFERÊNCIA ENTRE ARQUIVOS", "VALOR INVÁLIDO", "LEIAUTE DO ARQUIVO", "ENTIDADE",
          "ÓRGÃO", "UNIDADE GESTORA", "FONTE DE RECURSO", "DESPESA EXTRA", "RECEITA EXTRA",
          "FOLHA DE PAGAMENTO", "GESTOR", "ORÇAMENTO"})
        QTest::newRow(tipo) << QString::fromUtf8(tipo);
}

void TestHelp::errorPageListsEveryEntryType() {
    QFETCH(QString, tipo);
    const QString page = pageText(findHelpTopic(QStringLiteral("::/KAV_RA_ERROS.htm"))->page);
    // Passes when the type opens or closes a table cell, so a cell with extra words on one side
    // still counts.
    QVERIFY(page.contains(QStringLiteral("<td>") + tipo) ||
            page.contains(tipo + QStringLiteral("</td>")));
}

void TestHelp::f1OpensTheFormsTopic_data() {
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("page");
    // The page names are ASCII, so Latin-1 conversion is enough.
    const auto row = [](const char* name, Factory make, const char* page) {
        QTest::newRow(name) << make << QString::fromLatin1(page);
    };
    row("main window", [] { return new MainWindow(QStringLiteral("ana")); }, "index.html");
    row("export form", [] { return new ExportForm; }, "exportacao.html");
    row("organs", [] { return new OrgaoDAK; }, "orgaos.html");
    row("managers", [] { return new Gestores; }, "gestores.html");
    row("responsibles", [] { return new Responsaveis; }, "responsaveis.html");
    row("works", [] { return new CadObras; }, "obras.html");
    row("entities", [] { return new DAKEntidade; }, "entidades.html");
    row("managing units", [] { return new DAKUnidade; }, "unidades-gestoras.html");
    row("fund sources", [] { return new FRMFonte; }, "fontes-recurso.html");
    row("fund source list", [] { return new FLFonte; }, "fontes-recurso.html");
    row("extra revenue", [] { return new M9(ExtraSide::Revenue); }, "receita-extra.html");
    row("extra expense", [] { return new M9(ExtraSide::Expense); }, "despesa-extra.html");
    row("code list", [] { return new Lista; }, "lista-codigos.html");
    row("payroll types", [] { return new Folha; }, "tipos-folha.html");
    row("payroll comparison", [] { return new PayrollComparisonForm; }, "comparar-folha.html");
    row("text editor", [] { return new CaminhoNotas; }, "editor-texto.html");
}

void TestHelp::f1OpensTheFormsTopic() {
    QFETCH(Factory, make);
    QFETCH(QString, page);
    // The unique_ptr deletes the form at the end of each row, also when a QVERIFY returns early.
    std::unique_ptr<QWidget> form(make());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    dialogs.messages.clear(); // what the form itself says on opening is not help's
    // F1 from a field deep in the form, as a user presses it while typing.
    QWidget* field = form->findChild<QLineEdit*>();
    // Falls back to the form itself when it has no line edit, so forms without fields are still
    // tested.
    QTest::keyClick(field ? field : form.get(), Qt::Key_F1);
    QList<HelpWindow*> open = helpWindows();
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first()->currentPage(), page);
    // More than 300 characters of text shows the page really loaded, not just that the window
    // opened.
    QVERIFY(open.first()->browser()->toPlainText().size() > 300);
    QVERIFY(dialogs.messages.isEmpty());

    // The form's "Ajuda" button says the same; the window is reused.
    open.first()->browser()->setSource(helpPageUrl(helpContents().page));
    const QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
    const auto ajuda = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) {
        // The '&' mnemonic marker is stripped, so "&Ajuda" matches; forms with no such button skip
        // the button check.
        return QString(b->text()).remove(QLatin1Char('&')) == QStringLiteral("Ajuda");
    });
    if (ajuda != buttons.end()) {
        QTest::mouseClick(*ajuda, Qt::LeftButton);
        // Still one window: the button navigates the open help window instead of opening another.
        QCOMPARE(helpWindows().size(), 1);
        QCOMPARE(helpWindows().first()->currentPage(), page);
    }
}

void TestHelp::dialogWithoutTopicAnswersWithItsForms() {
    OrgaoDAK form;
    form.show();
    // A dialog with no topic of its own; F1 in it must answer with the parent form's page.
    QDialog inner(&form); // a search or pick dialog opened from the form
    auto* field = new QLineEdit(&inner);
    inner.show();
    QTest::keyClick(field, Qt::Key_F1);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindows().first()->currentPage(), QStringLiteral("orgaos.html"));
    // F1 inside the help window leaves the page being read alone.
    HelpWindow* help = helpWindows().first();
    help->browser()->setSource(helpPageUrl(QStringLiteral("erros.html")));
    // F1 typed into the help browser must not send the window back to a form's topic.
    QTest::keyClick(help->browser(), Qt::Key_F1);
    QCOMPARE(help->currentPage(), QStringLiteral("erros.html"));
}

void TestHelp::unknownTopicShowsTheContents() {
    // A topic missing from the table falls back to the contents page, without any message.
    AbreAjuda(QStringLiteral("::/IDH_Topic9999.htm"));
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindows().first()->currentPage(), helpContents().page);
    QVERIFY(dialogs.messages.isEmpty());
}

// Without the host's help file, or with it but no viewer, the program's own
// page of the topic answers; nothing is left to a message.
void TestHelp::helpWithoutFileOrViewerShowsOwnPage() {
    const QString chm = programFile("VELT9.chm");
    // The guard removes the help file however the test leaves, so later runs start without it.
    const auto cleanup = qScopeGuard([&] { QFile::remove(chm); });
    // Only top-level widgets are looked at, and only visible help windows count.
    const auto shownPage = [] {
        QStringList pages;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<HelpWindow*>(w); h && h->isVisible())
                pages << h->currentPage();
        return pages;
    };
    AbreAjuda("::/IDH_Topic2060.htm");
    QCOMPARE(shownPage(), QStringList{"exportacao.html"});
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow*>(w))
            delete w;
    // Creates the host's help file with just a four-byte header, enough for it to exist.
    QVERIFY(test::writeBytes(chm, "ITSF"));
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    // PATH points to an empty temporary folder so no external viewer can be found; the guard below
    // puts the old PATH back.
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    AbreAjuda("::/IDH_Topic1980.htm");
    // With the file present but no viewer, the own page still answers and no message is shown.
    QCOMPARE(shownPage(), QStringList{"orgaos.html"});
    QVERIFY(dialogs.messages.isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow*>(w))
            delete w;
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"

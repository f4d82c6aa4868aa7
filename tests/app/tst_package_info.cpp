/*
 * Opens the forms fixture once for the whole case, then builds a PackageInfo dialog and checks its
 * tree: more than five top-level rows, the running test program's own file name in the first row,
 * and rows whose names start with the Qt Widgets library and the database client library.
 */
#include "FormsFixture.h"

#include "app/PackageInfo.h"

#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

using namespace kavra;
using namespace kavra::app;

// The program's package information, with the database library loaded.
class TestPackageInfo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(forms.open()); }
    void packageInformationListsTheLoadedModules();

private:
    test::FormsFixture forms;
};

void TestPackageInfo::packageInformationListsTheLoadedModules() {
    PackageInfo info;
    QTreeWidget* tree = info.tree();
    QVERIFY(tree->topLevelItemCount() > 5);
    QCOMPARE(tree->topLevelItem(0)->text(0),
             QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QVERIFY(!tree->findItems("libQt6Widgets", Qt::MatchStartsWith).isEmpty());
    QVERIFY(!tree->findItems("libfbclient", Qt::MatchStartsWith).isEmpty());
}

QTEST_MAIN(TestPackageInfo)
#include "tst_package_info.moc"

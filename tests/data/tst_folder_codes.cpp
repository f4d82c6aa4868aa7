/*
 * Tests how CaminhoBase turns a folder code and a VeltSettings into a folder path, and how
 * VeltSettings::read and IniFile load and save ini files. The data-driven resolves test fills a
 * VeltSettings by hand, with the year fixed, and compares the path for each code. The next two
 * tests use a ProgramFixture whose folder holds the program's ini file. Whatever
 * VeltSettings::read finds there also drives the one-argument CaminhoBase. The last test checks
 * that saving an IniFile keeps keys and sections it never touched.
 */
#include "TestDatabase.h"
#include "TestFiles.h"

#include "data/FolderCodes.h"
#include "data/IniFile.h"
#include "data/VeltSettings.h"

#include <QTest>

using namespace kavra;
using test::writeBytes;

class TestFolderCodes : public QObject {
    Q_OBJECT
private slots:
    void resolves_data();
    void resolves();
    void readsVeltIniWhateverTheCase();
    void missingVeltIniGivesDefaults();
    void iniKeepsOtherKeysOnSave();
};

void TestFolderCodes::resolves_data() {
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("so");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("dirServidor");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // Base folder for the rows without a server. D and B append ARQ and the year to it, so with
    // the year 2011 set in resolves they give /srv/VELT_8/DADOS/ARQ2011/.
    const QString local = QStringLiteral("/srv/VELT_8/DADOS/");
    QTest::newRow("D local") << "" << "WINDOWS" << local << "" << "D" << "/srv/VELT_8/DADOS/ARQ2011/";
    QTest::newRow("d lower case") << "" << "WINDOWS" << local << "" << "d" << "/srv/VELT_8/DADOS/ARQ2011/";
    QTest::newRow("B local") << "" << "WINDOWS" << local << "" << "B" << "/srv/VELT_8/DADOS/ARQ2011/";
    // TD replaces what follows the VELT_8 folder with TABDEF: /srv/VELT_8/DADOS/ becomes
    // /srv/VELT_8/TABDEF/.
    QTest::newRow("TD local") << "" << "WINDOWS" << local << "" << "TD" << "/srv/VELT_8/TABDEF/";
    // The VELT_8 segment is found whatever its case, but the result always spells it in upper
    // case.
    QTest::newRow("TD lower-case velt_8 written upper")
        << "" << "WINDOWS" << "/srv/velt_8/dados/" << "" << "TD" << "/srv/VELT_8/TABDEF/";
    // With no VELT_8 segment to cut at, TABDEF goes after the whole base. A base without a final
    // separator gets one first.
    QTest::newRow("TD without VELT_8 keeps the whole folder")
        << "" << "WINDOWS" << "/srv/contab/" << "" << "TD" << "/srv/contab/TABDEF/";
    QTest::newRow("TD base without final separator")
        << "" << "WINDOWS" << "/srv/contab" << "" << "TD" << "/srv/contab/TABDEF/";
    // With a server and code B, the result is the server name, a colon and the server-side base,
    // extended with that server's own separator.
    QTest::newRow("B on a LINUX server")
        << "srv01" << "LINUX" << "/dados/VELT_8/" << "/mnt/velt/VELT_8/" << "B"
        << "srv01:/dados/VELT_8/ARQ2011/";
    // Here the server's base uses backslashes, so ARQ2011 is appended with a backslash rather than
    // a slash.
    QTest::newRow("B on a WINDOWS server")
        << "srv01" << "WINDOWS" << "C:\\VELT_8\\DADOS\\" << "/mnt/velt/VELT_8/DADOS/" << "B"
        << "srv01:C:\\VELT_8\\DADOS\\ARQ2011\\";
    // With a server, D and TD ignore the base and build on diretorioServidor, the folder as the
    // client sees it.
    QTest::newRow("D with a server uses the client-side folder")
        << "srv01" << "LINUX" << "/dados/VELT_8/" << "/mnt/velt/VELT_8/DADOS/" << "D"
        << "/mnt/velt/VELT_8/DADOS/ARQ2011/";
    QTest::newRow("TD with a server")
        << "srv01" << "LINUX" << "/dados/VELT_8/" << "/mnt/velt/VELT_8/DADOS/" << "TD"
        << "/mnt/velt/VELT_8/TABDEF/";
    // A code outside the known ones gives an empty path, not the base.
    QTest::newRow("unknown code") << "" << "WINDOWS" << local << "" << "X" << "";
}

void TestFolderCodes::resolves() {
    QFETCH(QString, servidor);
    QFETCH(QString, so);
    QFETCH(QString, base);
    QFETCH(QString, dirServidor);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // The year feeds the ARQ folder name in every expected D and B path.
    VeltSettings s;
    s.ano = QStringLiteral("2011");
    s.servidor = servidor;
    s.soServidor = so;
    s.caminhoBaseDados = base;
    s.diretorioServidor = dirServidor;
    QCOMPARE(CaminhoBase(s, code), expected);
}

void TestFolderCodes::readsVeltIniWhateverTheCase() {
    test::ProgramFixture program;
    // Removing the fixture's Velt.ini leaves only VELT.INI, with a lower-case section name and
    // mixed-case keys, so the read must match file, section and keys without regard to case.
    QFile::remove(program.folder() + QStringLiteral("/Velt.ini"));
    QVERIFY(writeBytes(program.folder() + QStringLiteral("/VELT.INI"),
                       "[velt]\r\nANO=2012\r\ncaminho_base_dados=/x/Velt_8/Dados/\r\nso_servidor=LINUX\r\n"));
    const VeltSettings s = VeltSettings::read();
    QCOMPARE(s.ano, QStringLiteral("2012"));
    QCOMPARE(s.soServidor, QStringLiteral("LINUX"));
    // The TABDEF base is the path up to and including the VELT_8 segment, written in upper case
    // and with no final separator: /x/Velt_8/Dados/ gives /x/VELT_8.
    QCOMPARE(s.caminhoBaseDadosTabdef, QStringLiteral("/x/VELT_8"));
    // The one-argument overload reads the settings itself. D keeps the base exactly as written and
    // adds ARQ2012 from ANO.
    QCOMPARE(CaminhoBase(QStringLiteral("D")), QStringLiteral("/x/Velt_8/Dados/ARQ2012/"));
}

void TestFolderCodes::missingVeltIniGivesDefaults() {
    test::ProgramFixture program;
    QFile::remove(program.folder() + QStringLiteral("/Velt.ini"));
    const VeltSettings s = VeltSettings::read();
    QVERIFY(s.ano.isEmpty());
    QCOMPARE(s.soServidor, QStringLiteral("WINDOWS"));
    QCOMPARE(s.dll, QStringLiteral("fbclient.dll"));
    QCOMPARE(s.usuario, QStringLiteral("KRNVELT8"));
    // With no ini file, base and year are both empty, so D is only the relative ARQ/.
    QCOMPARE(CaminhoBase(QStringLiteral("D")), QStringLiteral("ARQ/"));
}

void TestFolderCodes::iniKeepsOtherKeysOnSave() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KAVRAPARAM.ini"));
    // The CAMINHO value is stored as single-byte accented text, not UTF-8. The value compared
    // below shows IniFile reads it as the accented string.
    QVERIFY(writeBytes(path, "[OUTRA]\nchave=1\n[KAVRA]\nBLOCO_NOTAS=C:\\Arquivos de Programas\\ed.exe\nCAMINHO=C:\\Exporta\xe7\xe3o\\\n"));
    {
        IniFile ini(path);
        QVERIFY(ini.loaded());
        // Section and key names are looked up without regard to case: kavra and caminho find KAVRA
        // and CAMINHO.
        QCOMPARE(ini.value(QStringLiteral("kavra"), QStringLiteral("caminho")),
                 QStringLiteral("C:\\Exportação\\"));
        // The new key goes into the existing section. The inner scope ends this IniFile before the
        // file is opened again.
        ini.setValue(QStringLiteral("KAVRA"), QStringLiteral("UNIDADE"), QStringLiteral("123"));
        QVERIFY(ini.save());
    }
    // A fresh IniFile reads only what save wrote: the other section, the untouched values with
    // spaces and backslashes, the accented path and the new key.
    IniFile again(path);
    QCOMPARE(again.value(QStringLiteral("OUTRA"), QStringLiteral("chave")), QStringLiteral("1"));
    QCOMPARE(again.value(QStringLiteral("KAVRA"), QStringLiteral("BLOCO_NOTAS")),
             QStringLiteral("C:\\Arquivos de Programas\\ed.exe"));
    QCOMPARE(again.value(QStringLiteral("KAVRA"), QStringLiteral("UNIDADE")), QStringLiteral("123"));
    QCOMPARE(again.value(QStringLiteral("KAVRA"), QStringLiteral("CAMINHO")),
             QStringLiteral("C:\\Exportação\\"));
}

QTEST_GUILESS_MAIN(TestFolderCodes)
#include "tst_folder_codes.moc"

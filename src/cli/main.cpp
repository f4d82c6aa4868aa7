#include "data/Connection.h"
#include "data/FolderCodes.h"
#include "data/ProgramFolder.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace kavra;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    takeProgramDirOption(app.arguments());
    QTextStream out(stdout), err(stderr);
    const ConnectionStart start = Connection::start();
    if (!start.ok()) {
        err << start.failure->caption << ": " << start.failure->text << '\n';
        if (!start.engineError.isEmpty())
            err << start.engineError << '\n';
        return 4;
    }
    out << "Base de dados: " << CaminhoBase(QStringLiteral("B")) << "VELT" << start.year
        << ".FDB (exercício " << start.year << ")\n";
    return 0;
}

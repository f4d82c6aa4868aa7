#pragma once

class QCoreApplication;

namespace kavra::app {

// Qt's own texts (standard buttons, file and print dialogs, preview tool tips)
// in Brazilian Portuguese. False when the translation file is not installed;
// the program then runs with Qt's English texts.
bool installQtTranslations(QCoreApplication& application);

} // namespace kavra::app

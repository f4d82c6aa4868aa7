#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace kavra::app {

// Opens a help topic of VELT9.chm in the program folder when both the file and
// a viewer are there; otherwise the program's own page of the topic.
void AbreAjuda(const QString& topic);

// Gives the form its help topic: F1 anywhere inside it, and its "Ajuda" button
// when it has one, open the topic (AbreAjuda). Dialogs opened from the form
// without a topic of their own answer F1 with the form's.
void ligaAjuda(QWidget* form, QAbstractButton* button, const QString& topic);

} // namespace kavra::app

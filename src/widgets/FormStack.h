#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

class QAbstractButton;

namespace kavra::app {

// ExibeFormulario: shows a form modally over a dimmed background covering the
// work area; up to five levels stack. Returns the form's result, or 0 when all
// five levels are in use. The form's "Tag" property is carried back on it.
int ExibeFormulario(QDialog* form);
int backgroundLevelsInUse();
// Dark grey (83, 83, 83), 200 of 255 opaque.
QColor backgroundLevelColour();

// Opens a help topic of VELT9.chm in the program folder when both the file and
// a viewer are there; otherwise the program's own page of the topic.
void AbreAjuda(const QString& topic);

// Gives the form its help topic: F1 anywhere inside it, and its "Ajuda" button
// when it has one, open the topic (AbreAjuda). Dialogs opened from the form
// without a topic of their own answer F1 with the form's.
void ligaAjuda(QWidget* form, QAbstractButton* button, const QString& topic);

// Starts a program without waiting; true when it started.
bool ExecutaPrograma(const QString& program, const QStringList& arguments = {});

} // namespace kavra::app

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

// Starts a program without waiting; true when it started.
bool ExecutaPrograma(const QString& program, const QStringList& arguments = {});

} // namespace kavra::app

#pragma once
// The icon of what a command line starts, for the places that show a program the user chose:
// the program's own (from its desktop entry, else the icon theme, else its file's), or for a
// document the icon of the application that opens it. The line is read as WinExec reads it,
// so the icon is that of the program it would start.

#include "platform/ProgramStart.h"

#include <QIcon>

#include <string>

namespace velm::platform {

// Never null: a line that names nothing found gets a generic program icon. Needs the
// QApplication (file icons come from its style).
QIcon programIcon(const std::string& commandLine);
QIcon programIcon(const std::string& commandLine, const ProgramSearch& search);

} // namespace velm::platform

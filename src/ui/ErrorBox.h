#pragma once
// The common error box: an error raised inside any user action ends up here.

#include <QString>

class QWidget;

namespace velm::ui {

// The application title, which every error box carries.
inline constexpr const char* kApplicationTitle = "Velmora!";

// The text as shown: a full stop is added when the last character sorts after ".".
QString errorBoxText(const QString& message);

// Stop icon, OK button, titled with the application title.
void showErrorBox(const QString& message, QWidget* parent = nullptr);

} // namespace velm::ui

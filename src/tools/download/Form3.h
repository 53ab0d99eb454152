#pragma once
// The download calculator: a size in kilobytes and a connection speed give whole minutes.

#include "ui/ToolForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velm::tools {

class TForm3 : public ui::ToolForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label4;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLabel* Label5;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QLabel* Label3;
    QPushButton* Figure;
    QLineEdit* edit2;
    QLabel* Label6;
    QPushButton* Button1;

public slots:
    void FigureClick();
    void Button1Click();
};

} // namespace velm::tools

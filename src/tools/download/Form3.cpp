/*
 * Builds the fixed-size download calculator form with three numbered steps; Figure reads the size
 * and the checked speed and shows the whole minutes from downloadMinutes. The controls keep their
 * object names, and the heading, label and button sizes are fitted to their texts.
 */
#include "tools/download/Form3.h"

#include "tools/convert/IntegerText.h"
#include "tools/download/DownloadTime.h"
#include "ui/Controls.h"
#include "ui/FitText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velm::tools {

namespace {

// The step headings: Arial, 19 pixels, navy.
QLabel* makeHeading(QWidget* parent, const char* name, const QString& caption, QPoint at) {
    QLabel* label = ui::placeLabel(parent, name, caption, at);
    QFont font("Arial");
    font.setPixelSize(19);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    // Resized after the font change, so the label fits the larger caption.
    label->adjustSize();
    return label;
}

} // namespace

TForm3::TForm3(QWidget* parent) : ui::ToolForm("Form3", "Download Calculator", parent) {
    setFont(ui::layoutFont(11));
    setFixedSize(342, 316);

    Label1 = makeHeading(this, "Label1", "Step 1", {16, 8});
    Label4 = ui::placeLabel(this, "Label4", "Enter Download Size in KB", {24, 38});
    Edit1 = ui::place(new QLineEdit("500", this), "Edit1", {164, 34, 121, 21});
    // Keeps the prompt from running under the edit box: it may use the gap up to 4 pixels before
    // it.
    ui::fitWidth(Label4, Edit1->x() - Label4->x() - 4);

    Label2 = makeHeading(this, "Label2", "Step 2", {16, 72});
    Label5 = ui::placeLabel(this, "Label5", "Select Connection Speed", {16, 104});
    // The group makes the five buttons exclusive; each sits 16 pixels below the last, from y 112.
    auto* speeds = new QButtonGroup(this);
    const char* captions[] = {"14.4 bps", "28.8 bps", "33.6 bps", "56 bps", "ISDN (128 bps)"};
    QRadioButton** buttons[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                                &RadioButton5};
    for (int i = 0; i < 5; ++i) {
        auto* button = new QRadioButton(captions[i], this);
        button->setObjectName(QString("RadioButton%1").arg(i + 1));
        button->setGeometry(168, 112 + 16 * i, 113, 17);
        speeds->addButton(button);
        *buttons[i] = button;
    }
    // The default is the second speed, the same one FigureClick falls back to when none is
    // checked.
    RadioButton2->setChecked(true);

    Label3 = makeHeading(this, "Label3", "Step 3", {16, 216});
    Figure = ui::place(new QPushButton("Figure", this), "Figure", {40, 248, 75, 25});
    edit2 = ui::place(new QLineEdit(this), "edit2", {136, 248, 121, 21});
    edit2->setReadOnly(true);
    Label6 = ui::placeLabel(this, "Label6", "Minutes", {262, 252});
    Button1 = ui::place(new QPushButton("Exit", this), "Button1", {72, 280, 177, 25});
    for (QPushButton* button : {Figure, Button1})
        ui::fitCaption(button);

    connect(Figure, &QPushButton::clicked, this, &TForm3::FigureClick);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

void TForm3::FigureClick() {
    const std::int32_t kilobytes = integerFromText(Edit1->text().toStdString());
    const QRadioButton* choices[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                                     RadioButton5};
    // choices is in the order of kRatesInBytesPerSecond, so the checked button's index picks its
    // rate.
    std::int32_t rate = download::kRatesInBytesPerSecond[1];
    for (std::size_t i = 0; i < std::size(choices); ++i) {
        if (choices[i]->isChecked()) {
            rate = download::kRatesInBytesPerSecond[i];
            break;
        }
    }
    // With the default 500 and the second speed this shows 2.
    edit2->setText(QString::number(download::downloadMinutes(kilobytes, rate)));
}

void TForm3::Button1Click() {
    accept();
}

} // namespace velm::tools

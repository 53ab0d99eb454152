/*
 * Builds the calculator window in code and routes its buttons and keys to the SimpleCalculator.
 * Each action changes the calculator and then redraws the display from it through showNumber.
 * Geometry is given in 120-dpi units and scaled at construction. Typed keys are mapped to a button
 * and clicked visibly, so keyboard and mouse share one path.
 */
#include "tools/calculators/SimpleCalcForm.h"

#include "tools/calculators/CalcDialogForm.h"
#include "tools/calculators/VisibleClick.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWindow>

namespace velm::tools {

namespace {
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);

void setCaptionColour(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}
} // namespace

// Any language number other than 1 or 2 falls to the English texts.
SimpleCalcTexts simpleCalcTexts(int language) {
    switch (language) {
    case 1:
        return {QString::fromUtf8("Калькулятор"), QString::fromUtf8("Ошибка"),
                QString::fromUtf8("&Поверх других окон"), QString::fromUtf8("&Закрыть")};
    case 2:
        return {QString::fromUtf8("Калькулятор"), QString::fromUtf8("Помилка"),
                QString::fromUtf8("&Поверх iнших вiкон"), QString::fromUtf8("З&акрити")};
    default:
        return {"Calculator", "Error", "&Stay on top", "&Hide"};
    }
}

TSimpleCalcForm::TSimpleCalcForm(QWidget* parent)
    : QDialog(parent), calculator_(currentNumberLocale().decimalSeparator) {
    setObjectName("SimpleCalcForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The layout is drawn for 120 pixels per inch and scaled to the screen (80 % at 96).
    const double scale = logicalDpiY() / 120.0;
    // Rounds a 120-dpi length to this screen; at 96 dpi the scale is 0.8, so a 35-pixel button
    // becomes 28.
    const auto s = [scale](int v) {
        return qRound(v * scale);
    };
    setFixedSize(s(kClientSize.width()), s(kClientSize.height()));
    QFont systemFont = QApplication::font();
    systemFont.setPixelSize(s(17));
    systemFont.setBold(true);
    setFont(systemFont);

    DisplayPanel = new QLabel(this);
    DisplayPanel->setObjectName("DisplayPanel");
    DisplayPanel->setGeometry(s(17), s(16), s(170), s(26));
    DisplayPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    DisplayPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DisplayPanel->setAutoFillBackground(true);
    QPalette white = DisplayPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    DisplayPanel->setPalette(white);
    DisplayPanel->setContentsMargins(0, 0, s(4), 0);

    auto makeButton = [&](const char* name, const QString& caption, int left, int top,
                          void (TSimpleCalcForm::*handler)()) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setGeometry(s(left), s(top), s(35), s(30));
        button->setFocusPolicy(Qt::NoFocus); // keys belong to the window
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    const QString separator = QString::fromStdString(calculator_.decimalSeparator());

    ClearButton = makeButton("ClearButton", "C", 17, 57, &TSimpleCalcForm::ClearButtonClick);
    BackButton = makeButton("BackButton", "<-", 62, 57, &TSimpleCalcForm::BackButtonClick);
    // DoCalc passes the first character of the caption to the calculator, so these captions must
    // stay the operator characters themselves.
    PercentButton = makeButton("PercentButton", "%", 107, 57, &TSimpleCalcForm::DoCalc);
    DivideButton = makeButton("DivideButton", "/", 152, 57, &TSimpleCalcForm::DoCalc);
    MultiplyButton = makeButton("MultiplyButton", "*", 152, 92, &TSimpleCalcForm::DoCalc);
    MinusButton = makeButton("MinusButton", "-", 152, 127, &TSimpleCalcForm::DoCalc);
    PlusButton = makeButton("PlusButton", "+", 152, 162, &TSimpleCalcForm::DoCalc);
    PointButton = makeButton("PointButton", separator, 62, 197, &TSimpleCalcForm::PointButtonClick);
    NegativeButton =
        makeButton("NegativeButton", "+/-", 107, 197, &TSimpleCalcForm::NegativeButtonClick);
    EqualButton = makeButton("EqualButton", "=", 152, 197, &TSimpleCalcForm::DoCalc);
    for (int digit = 0; digit <= 9; ++digit) {
        // Digits 1 to 9 form a three-column grid from the bottom row up, and 0 sits below 1. Digit
        // 5 gives left 17+45*(4%3)=62 and top 162-35*(4/3)=127. Digit 9 gives left 107 and top 92.
        const int left = digit == 0 ? 17 : 17 + 45 * ((digit - 1) % 3);
        const int top = digit == 0 ? 197 : 162 - 35 * ((digit - 1) / 3);
        const QByteArray name = "Button" + QByteArray::number(digit);
        NumberButtons[digit] = makeButton(name.constData(), QString::number(digit), left, top,
                                          &TSimpleCalcForm::NumberButtonClick);
        setCaptionColour(NumberButtons[digit], kNavy);
        // A held digit button repeats its clicks. Each repeat enters the digit again, up to the
        // calculator's length limit.
        NumberButtons[digit]->setAutoRepeat(true);
    }
    setCaptionColour(BackButton, kMaroon);
    BackButton->setAutoRepeat(true);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    StayOnTop1 = PopupMenu->addAction(QString());
    StayOnTop1->setObjectName("StayOnTop1");
    StayOnTop1->setCheckable(true);
    // The triggered signal's checked flag becomes the onTop argument, so the window follows the
    // menu item's tick.
    connect(StayOnTop1, &QAction::triggered, this, &TSimpleCalcForm::setStayOnTop);
    Hide1 = PopupMenu->addAction(QString());
    Hide1->setObjectName("Hide1");
    // Closing deletes a window that has WA_DeleteOnClose set, which the dialog sets only for
    // modeless use.
    connect(Hide1, &QAction::triggered, this, &QWidget::close);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(mapToGlobal(at)); });

    // Until the caller installs its own texts, the window shows the English ones and the Hide item
    // stays hidden.
    setTexts(simpleCalcTexts(0));
    setHideAvailable(false);
    // Starts the calculator from a clear state and puts its "0" on the display.
    ClearButtonClick();
}

void TSimpleCalcForm::setTexts(const SimpleCalcTexts& texts) {
    setWindowTitle(texts.caption);
    // The error text lives in the calculator because displayText returns it in the error state.
    // showNumber below redraws it, so an error already on show changes language too.
    calculator_.setErrorText(texts.error.toStdString());
    StayOnTop1->setText(texts.stayOnTop);
    Hide1->setText(texts.hide);
    showNumber();
}

void TSimpleCalcForm::setHideAvailable(bool available) {
    Hide1->setVisible(available);
}

void TSimpleCalcForm::setStayOnTop(bool onTop) {
    StayOnTop1->setChecked(onTop);
    // A shown window changes its native flags in place: going through the widget would hide
    // it, which ends a modal run.
    if (QWindow* window = windowHandle(); window && isVisible())
        window->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void TSimpleCalcForm::showNumber() {
    DisplayPanel->setText(QString::fromStdString(calculator_.displayText()));
}

void TSimpleCalcForm::NumberButtonClick() {
    // All digit buttons share this slot, and the sender tells which digit was pressed. A direct
    // call with no sender only redraws.
    for (int digit = 0; digit <= 9; ++digit)
        if (sender() == NumberButtons[digit])
            calculator_.digit(digit);
    showNumber();
}

void TSimpleCalcForm::PointButtonClick() {
    calculator_.point();
    showNumber();
}

void TSimpleCalcForm::NegativeButtonClick() {
    calculator_.negate();
    showNumber();
}

void TSimpleCalcForm::BackButtonClick() {
    calculator_.back();
    showNumber();
}

void TSimpleCalcForm::ClearButtonClick() {
    calculator_.clear();
    showNumber();
}

void TSimpleCalcForm::DoCalc() {
    // The sender is null when this slot is called directly rather than through a signal, and then
    // nothing is calculated.
    const auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    // Every operator caption is a single ASCII character, so toLatin1 passes it unchanged.
    calculator_.calculate(button->text().at(0).toLatin1());
    showNumber();
}

void TSimpleCalcForm::keyPressEvent(QKeyEvent* event) {
    QPushButton* button = nullptr;
    const QString text = event->text();
    const QString separator = QString::fromStdString(calculator_.decimalSeparator());
    // The checks are ordered. Return and Enter are tested by key code before any text, and "="
    // typed as text still reaches EqualButton through the operator captions. The remaining
    // operator keys are found by matching their captions.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        button = EqualButton;
    else if (event->key() == Qt::Key_Backspace)
        button = BackButton;
    else if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
        button = NumberButtons[text[0].digitValue()];
    else if (!text.isEmpty() && text == separator)
        button = PointButton;
    else if (text == "C" || text == "c")
        button = ClearButton;
    else if (text == "_")
        button = NegativeButton;
    else if (text.size() == 1)
        for (QPushButton* op :
             {PercentButton, DivideButton, MultiplyButton, MinusButton, PlusButton, EqualButton})
            if (op->text() == text)
                button = op;
    if (button) {
        // The click runs at once, and the button only looks pressed for a moment afterwards.
        clickVisibly(button);
        event->accept();
        return;
    }
    // Escape is not one of the calculator's keys and does not close it either.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Any other key gets the dialog's default handling.
    QDialog::keyPressEvent(event);
}

void TSimpleCalcForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is centred after the base class has shown it, on every show.
    ui::centreOnScreen(this);
}

} // namespace velm::tools

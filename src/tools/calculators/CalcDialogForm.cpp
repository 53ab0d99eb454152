/*
 * Builds the calculator dialog at a size scaled from its 96-pixels-per-inch layout: the display on
 * top, the keypad panel centred along the bottom, and a Copy/Paste menu. The panel's changed
 * signal redraws the display and memory indicator through refresh, and its OK and Cancel signals
 * end the dialog. Typed keys and menu choices become calculator keys passed to the panel's
 * typeKey; keys the calculator does not take go to QDialog.
 */
#include "tools/calculators/CalcDialogForm.h"

#include "tools/calculators/CalculatorPanel.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>

namespace velm::tools {

NumberLocale currentNumberLocale() {
    // The default QLocale is read again on each call, so a locale change shows up in the next
    // dialog.
    const QLocale locale;
    return {locale.decimalPoint().toStdString(), locale.currencySymbol().toStdString()};
}

TCalcDialogForm::TCalcDialogForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CalcDialogForm");
    setWindowTitle("Calculator");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The layout is drawn for 96 pixels per inch; other resolutions scale it.
    const double scale = logicalDpiY() / 96.0;
    const auto s = [scale](int v) {
        return qRound(v * scale);
    };
    // At 144 pixels per inch the scale is 1.5, so 242 by 159 becomes 363 by 239, since
    // qRound(238.5) gives 239.
    setFixedSize(s(kClientSize.width()), s(kClientSize.height()));
    QFont bold = QApplication::font();
    // The font size is scaled too, so the text keeps its size relative to the scaled controls.
    bold.setPixelSize(s(11));
    bold.setBold(true);
    setFont(bold);

    DisplayLabel = new QLabel("0", this);
    DisplayLabel->setObjectName("DisplayLabel");
    DisplayLabel->setGeometry(s(6), s(6), s(230), s(23));
    DisplayLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DisplayLabel->setAutoFillBackground(true);
    QPalette white = DisplayLabel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    DisplayLabel->setPalette(white);
    // The display's text cannot be selected; copying goes through the calculator's own copy key.
    DisplayLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    DisplayLabel->setContentsMargins(0, 0, s(3), 0);

    CalculatorPanel = new TCalculatorPanel(currentNumberLocale(), scale, this);
    // The panel is centred horizontally and sits against the bottom edge.
    CalculatorPanel->move((width() - CalculatorPanel->width()) / 2,
                          height() - CalculatorPanel->height());
    connect(CalculatorPanel, &TCalculatorPanel::changed, this, &TCalcDialogForm::refresh);
    connect(CalculatorPanel, &TCalculatorPanel::okClicked, this, &QDialog::accept);
    connect(CalculatorPanel, &TCalculatorPanel::cancelClicked, this, &QDialog::reject);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    CopyItem = PopupMenu->addAction("&Copy");
    CopyItem->setObjectName("CopyItem");
    // Ctrl+Insert and Shift+Insert are the menu's shortcuts. Ctrl+C and Ctrl+V are handled
    // separately in keyPressEvent.
    CopyItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    PasteItem = PopupMenu->addAction("&Paste");
    PasteItem->setObjectName("PasteItem");
    PasteItem->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    // The shortcuts work without opening the menu.
    addAction(CopyItem);
    // Without this, the shortcuts would work only while the menu was open.
    addAction(PasteItem);
    connect(CopyItem, &QAction::triggered, this,
            [this] { CalculatorPanel->typeKey(calckey::kCopy); });
    connect(PasteItem, &QAction::triggered, this,
            [this] { CalculatorPanel->typeKey(calckey::kPaste); });
    // Paste is enabled only while the clipboard holds text. It is checked when the menu opens and
    // whenever the clipboard changes, so it is never stale.
    connect(PopupMenu, &QMenu::aboutToShow, this, &TCalcDialogForm::updatePasteItem);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TCalcDialogForm::updatePasteItem);
    // Sets Paste's state before either event has happened.
    updatePasteItem();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(mapToGlobal(at)); });

    // Gives the frames a style from the start. Execute sets the component's own choice afterwards.
    setCtl3D(true);
    // Replaces the "0" placeholder with the calculator's actual display text.
    refresh();
}

void TCalcDialogForm::setCtl3D(bool ctl3D) {
    // A sunken panel for the three-dimensional look, a plain box for the flat one.
    const int sunken = ctl3D ? QFrame::Panel | QFrame::Sunken : QFrame::Box | QFrame::Plain;
    DisplayLabel->setFrameStyle(sunken);
    // The keypad's memory indicator follows the same style, so both frames always match.
    CalculatorPanel->memoryIndicator()->setFrameStyle(sunken);
}

void TCalcDialogForm::refresh() {
    DisplayLabel->setText(QString::fromStdString(CalculatorPanel->calculator().displayText()));
    CalculatorPanel->updateMemoryIndicator();
}

void TCalcDialogForm::updatePasteItem() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // When there is no clipboard data, Paste counts as having no text.
    PasteItem->setEnabled(data && data->hasText());
}

void TCalcDialogForm::keyPressEvent(QKeyEvent* event) {
    // Every key is the calculator's: Enter is "=", Escape clears, neither closes the dialog.
    const bool control = event->modifiers() & Qt::ControlModifier;
    // kNone marks a key that is not the calculator's.
    char32_t key = calckey::kNone;
    // Control combinations are checked first, and a printable character counts only without
    // Control. So "7" sends '7', while Ctrl+A gets kNone and goes to QDialog.
    if (control && event->key() == Qt::Key_C)
        key = calckey::kCopy;
    else if (control && event->key() == Qt::Key_V)
        key = calckey::kPaste;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = calckey::kEnter;
    else if (event->key() == Qt::Key_Backspace)
        key = calckey::kBackspace;
    else if (event->key() == Qt::Key_Escape)
        key = calckey::kEscape;
    else if (!control && !event->text().isEmpty() && event->text().at(0).isPrint())
        key = event->text().toUcs4().value(0);
    // Keys left as kNone, such as arrows, get QDialog's handling. Enter and Escape never reach it,
    // so they never accept or reject the dialog.
    if (key == calckey::kNone) {
        QDialog::keyPressEvent(event);
        return;
    }
    CalculatorPanel->typeKey(key);
    // Accepting the event stops it from passing on to the parent widget.
    event->accept();
}

void TCalcDialogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring comes after the base handling, on every showing, using the dialog's fixed size.
    ui::centreOnScreen(this);
}

} // namespace velm::tools

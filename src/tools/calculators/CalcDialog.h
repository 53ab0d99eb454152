#pragma once
// The calculator component: its settings, and the value and memory it keeps between uses.
// Execute creates the dialog for one use; only a use closed with OK leaves a trace.

#include <QObject>
#include <QString>

#include <functional>

namespace velm::tools {

class TCalcDialog : public QObject {
    Q_OBJECT
public:
    // The owner is the window the dialog belongs to.
    explicit TCalcDialog(QObject* owner = nullptr);

    QString Title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    int Precision() const { return precision_; }
    void setPrecision(int precision) { precision_ = precision; }
    bool BeepOnError() const { return beepOnError_; }
    void setBeepOnError(bool beep) { beepOnError_ = beep; }
    bool Ctl3D() const { return ctl3D_; }
    void setCtl3D(bool ctl3D) { ctl3D_ = ctl3D; }
    int HelpContext() const { return helpContext_; }
    void setHelpContext(int context) { helpContext_ = context; }
    double Value() const { return value_; }
    void setValue(double value) { value_ = value; }
    double memory() const { return memory_; }

    // May replace a key before the calculator processes it.
    std::function<void(char32_t& key)> OnCalcKey;
    // Value changed when the dialog was closed with OK.
    std::function<void()> OnChange;
    // The dialog's display text changed.
    std::function<void()> OnDisplayChange;

    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();

private:
    QString title_ = "Calculator";
    int precision_ = 15;
    bool beepOnError_ = true;
    bool ctl3D_ = true;
    int helpContext_ = 0;
    double value_ = 0;
    double memory_ = 0;
};

} // namespace velm::tools

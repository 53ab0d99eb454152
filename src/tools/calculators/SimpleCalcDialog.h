#pragma once
// The simple calculator component: Execute opens a cleared calculator window, modally (and
// destroys it afterwards) or alongside the other windows until the user closes it. Nothing
// is kept from one use to the next and no result is returned.

#include <QObject>
#include <QPointer>

namespace velm::tools {

class TSimpleCalcForm;

class TSimpleCalcDialog : public QObject {
    Q_OBJECT
public:
    // The owner is the window the calculator belongs to.
    explicit TSimpleCalcDialog(QObject* owner = nullptr);
    ~TSimpleCalcDialog() override;

    bool Modal() const { return modal_; }
    void setModal(bool modal) { modal_ = modal; }
    bool StayOnTop() const { return stayOnTop_; }
    void setStayOnTop(bool onTop) { stayOnTop_ = onTop; }
    // 0 English, 1 Russian, 2 Ukrainian; other values are ignored.
    int Language() const { return language_; }
    void setLanguage(int language);
    int HelpContext() const { return helpContext_; }
    void setHelpContext(int context) { helpContext_ = context; }

    void Execute();

    // The open window while one is shown without being modal.
    TSimpleCalcForm* form() const;

private:
    bool modal_ = true;
    bool stayOnTop_ = false;
    int language_ = 0;
    int helpContext_ = 0;
    QPointer<TSimpleCalcForm> form_;
};

} // namespace velm::tools

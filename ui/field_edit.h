#pragma once

#include <QLineEdit>

namespace ui {

// An edit field that selects its whole text whenever it receives the focus: by Tab, by a click or
// from a command. When the window is merely reactivated the selection stays as it was.
class FieldEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool focusedByClick_ = false; // the coming press is the one that brought the focus
    bool swallowClick_ = false;   // that press is consumed, so it leaves the selection whole
};

} // namespace ui

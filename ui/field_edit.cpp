#include "ui/field_edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <utility>

namespace ui {

FieldEdit::FieldEdit(QWidget *parent) : QLineEdit(parent) {}

void FieldEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return; // the window came back: the field keeps its selection
    selectAll();
    focusedByClick_ = reason == Qt::MouseFocusReason;
}

void FieldEdit::mousePressEvent(QMouseEvent *event)
{
    const bool focusing = std::exchange(focusedByClick_, false);
    if (focusing && event->button() == Qt::LeftButton) {
        // The click that brought the focus would put the cursor where it landed; the whole text
        // stays selected instead, ready to be typed over.
        swallowClick_ = true;
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void FieldEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (swallowClick_) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void FieldEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (std::exchange(swallowClick_, false)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace ui

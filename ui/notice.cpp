#include "ui/notice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPoint>
#include <QString>

namespace ui {
namespace {

QAccessibleInterface *NoticeAccessibility(const QString &, QObject *object)
{
    if (auto *notice = qobject_cast<Notice *>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    return nullptr;
}

} // namespace

void InstallNoticeAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(NoticeAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

Notice::Notice(QWidget *owner) : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    InstallNoticeAccessibility();
    setObjectName(QStringLiteral("notice"));
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(4);
    setFocusPolicy(Qt::NoFocus);
    hide_.setSingleShot(true);
    hide_.setInterval(kShownMilliseconds);
    connect(&hide_, &QTimer::timeout, this, &QWidget::hide);
}

void Notice::Show(const QString &text, const QPoint &globalPos)
{
    hide();
    setText(text);
    setAccessibleName(text);
    adjustSize();
    move(globalPos);
    show();
    // Qt tells assistive technology of no tool tip window that appears (a screen reader of another
    // platform read tool tips twice); a notice is told, so that the screen reader says it.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    hide_.start();
}

} // namespace ui

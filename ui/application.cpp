#include "ui/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

QString ApplicationTitle(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

void SetApplicationTitle()
{
    QCoreApplication::setApplicationName(ApplicationTitle(QCoreApplication::applicationFilePath()));
}

int ExecModal(QDialog &dialog)
{
    const QPointer<QWidget> previous = QApplication::activeWindow();
    const int result = dialog.exec();
    if (previous && previous != &dialog && previous->isVisible() && !previous->isActiveWindow())
        previous->activateWindow();
    return result;
}

void ScreenCentredBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

void ShowApplicationMessage(QMessageBox::Icon icon, const QString &text)
{
    ScreenCentredBox box(icon, ApplicationTitle(), text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    ExecModal(box);
}

void ReportFault(const std::exception &fault)
{
    ShowApplicationMessage(QMessageBox::Critical,
                           QString::fromUtf8(fault.what()) + QLatin1Char('.'));
}

DesignedFrame::DesignedFrame(QWidget *window, const QRect &outer) : QObject(window), outer_(outer)
{
    window->move(outer.topLeft());
    window->resize(outer.size());
    window->installEventFilter(this);
}

bool DesignedFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (!settled_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                      event->type() == QEvent::Show)) {
        auto *window = static_cast<QWidget *>(watched);
        const QMargins frame =
            window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
        if (!frame.isNull()) {
            settled_ = true;
            if (window->windowState() == Qt::WindowNoState)
                window->resize(outer_.size().shrunkBy(frame));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui

#include "ui/application.h"

#include "core/forms.h"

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

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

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
    // A dialog may follow another at once (the box of a failed save after the file dialog),
    // before the window the first one gave the keyboard back to has become active again: that
    // window is the one to go back to.
    static QPointer<QWidget> returningTo;
    QPointer<QWidget> previous = QApplication::activeWindow();
    if (!previous)
        previous = returningTo;
    const int result = dialog.exec();
    if (previous && previous != &dialog && previous->isVisible() && !previous->isActiveWindow()) {
        previous->activateWindow();
        returningTo = previous;
    }
    return result;
}

void ScreenCentredBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

std::string_view ShowBox(const core::BoxDescription &description, const QString &text)
{
    static constexpr std::pair<std::string_view, QMessageBox::StandardButton> standard[] = {
        {"OK", QMessageBox::Ok}, {"Yes", QMessageBox::Yes}, {"No", QMessageBox::No}};
    const auto icon = [&] {
        switch (description.icon) {
        case core::BoxIcon::Stop: return QMessageBox::Critical;
        case core::BoxIcon::Question: return QMessageBox::Question;
        case core::BoxIcon::None: break;
        }
        return QMessageBox::NoIcon;
    }();
    const auto fromUtf8 = [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    ScreenCentredBox box(
        icon, description.caption.empty() ? ApplicationTitle() : fromUtf8(description.caption),
        text.isEmpty() ? fromUtf8(description.text) : text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    // The buttons stand in the described order on every desktop.
    if (description.buttons.size() > 1)
        box.setStyleSheet(QStringLiteral("QDialogButtonBox { button-layout: 0; }"));
    std::vector<std::pair<QAbstractButton *, std::string_view>> buttons;
    for (const core::ButtonDescription &button : description.buttons) {
        const auto role = std::find_if(std::begin(standard), std::end(standard),
                                       [&](const auto &s) { return s.first == button.name; });
        QPushButton *added = role != std::end(standard)
                                 ? box.addButton(role->second)
                                 : box.addButton(fromUtf8(button.caption), QMessageBox::AcceptRole);
        added->setText(fromUtf8(button.caption));
        if (button.isDefault)
            box.setDefaultButton(added);
        if (button.answersEscape)
            box.setEscapeButton(added);
        buttons.emplace_back(added, button.name);
    }
    ExecModal(box);
    for (const auto &[button, name] : buttons)
        if (box.clickedButton() == button)
            return name;
    return {};
}

void ReportFault(const std::exception &fault)
{
    ShowBox(core::StopBoxDescription, QString::fromUtf8(fault.what()) + QLatin1Char('.'));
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

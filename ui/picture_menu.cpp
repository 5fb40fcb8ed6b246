#include "ui/picture_menu.h"

#include "ui/text.h"

#include "core/forms.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace ui {

PictureMenu::PictureMenu(QWidget *window, QWidget *picture, QWidget *client, QWidget *viewport,
                         std::initializer_list<QWidget *> fields)
    : QObject(window), window_(window), picture_(picture), client_(client), viewport_(viewport),
      fields_(fields), menu_(new QMenu(window))
{
    const core::FormDescription &form = core::Form1Description;
    menu_->setObjectName(Text(form.pictureMenuName));
    for (const core::MenuItemDescription &item : form.pictureMenu) {
        auto *action = new QAction(Text(item.caption), window);
        action->setObjectName(Text(item.name));
        if (!item.shortcut.empty())
            action->setShortcut(QKeySequence(Text(item.shortcut), QKeySequence::PortableText));
        window->addAction(action); // its key works anywhere in the window
        menu_->addAction(action);
    }

    // Shift+F10 asks for a context menu as the Menu key does. Not every platform makes a request
    // of the Menu key itself; where one does, that request comes first and its menu, once open,
    // takes the key.
    auto *keyboardMenu = new QAction(window);
    keyboardMenu->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    window->addAction(keyboardMenu);
    connect(keyboardMenu, &QAction::triggered, this, &PictureMenu::RequestFromKeyboard);

    // A field's keyboard request for a context menu is seen before the field takes it.
    for (QWidget *field : fields_)
        field->installEventFilter(this);
}

QAction *PictureMenu::Item(std::string_view name) const
{
    auto *item = window_->findChild<QAction *>(Text(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(item != nullptr);
    return item;
}

void PictureMenu::Show(const QPoint &globalPos, Opened opened)
{
    menu_->popup(globalPos);
    // Opened from the keyboard, the menu is worked from the keyboard: its first item is current,
    // so Enter chooses it and the arrow keys move from it.
    if (opened == Opened::ByKeyboard && !menu_->actions().isEmpty())
        menu_->setActiveAction(menu_->actions().constFirst());
}

bool PictureMenu::AtPicture(const QPoint &globalPos) const
{
    return picture_->rect().contains(picture_->mapFromGlobal(globalPos)) &&
           viewport_->rect().contains(viewport_->mapFromGlobal(globalPos));
}

bool PictureMenu::PointerOverPicture() const
{
    const QPoint pointer = QCursor::pos();
    const QWidget *under = QApplication::widgetAt(pointer);
    // The picture takes no input but is found there; while it is hidden, the client area is.
    return (under == picture_ || under == client_) && AtPicture(pointer);
}

QPoint PictureMenu::PictureCorner() const
{
    const QRect picture(picture_->mapTo(viewport_, QPoint(0, 0)), picture_->size());
    const QRect shown = picture & viewport_->rect();
    return viewport_->mapToGlobal(shown.isEmpty() ? QPoint(0, 0) : shown.topLeft());
}

void PictureMenu::RequestFromKeyboard()
{
    // As the platform asks for the Menu key: at the focused control's text cursor, passed on to
    // the controls around it while none takes it.
    QWidget *target = QApplication::focusWidget();
    if (target == nullptr || target->window() != window_)
        target = window_;
    const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &request);
}

bool PictureMenu::Request(const QContextMenuEvent &event)
{
    if (event.reason() == QContextMenuEvent::Mouse) {
        if (!AtPicture(event.globalPos()))
            return false;
        Show(event.globalPos(), Opened::ByMouse);
    } else {
        // From the keyboard: at the pointer when it is over the picture, else at the picture.
        Show(PointerOverPicture() ? QCursor::pos() : PictureCorner(), Opened::ByKeyboard);
    }
    return true;
}

bool PictureMenu::eventFilter(QObject *watched, QEvent *event)
{
    // With the pointer over the picture, the Menu key or Shift+F10 in a field is for the picture.
    const bool field = std::find(fields_.begin(), fields_.end(), watched) != fields_.end();
    if (field && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Mouse &&
        PointerOverPicture()) {
        Show(QCursor::pos(), Opened::ByKeyboard);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui

#pragma once

// The picture's context menu (PopupMenu1): its items, top to bottom as the window's description
// lists them, each with its key working anywhere in the window; where the menu opens; and how the
// keyboard asks for it.
//
// The picture control takes no mouse input, so the window itself offers the menu where the picture
// is, also while the picture is hidden (before the first drawing, after "Mazání"). A right click
// there opens it at the pointer. Shift+F10 and the Menu key open it with its first item current, at
// the pointer when the pointer is over the picture, else at the picture's top left corner as far as
// the window shows it; in a field they open the field's own editing menu, unless the pointer is
// over the picture.

#include <QObject>
#include <QPoint>

#include <initializer_list>
#include <string_view>
#include <vector>

class QAction;
class QContextMenuEvent;
class QMenu;
class QWidget;

namespace ui {

class PictureMenu : public QObject {
public:
    // The menu of `window` for the picture control `picture`, which lies on `client`, shown
    // through the scroll area's `viewport`. The items' actions are children of the window, named
    // as described; `fields` are the controls whose own keyboard requests for a menu go to the
    // picture while the pointer is over it.
    PictureMenu(QWidget *window, QWidget *picture, QWidget *client, QWidget *viewport,
                std::initializer_list<QWidget *> fields);

    QMenu *Menu() const { return menu_; }
    // The item of that name.
    QAction *Item(std::string_view name) const;

    // A request for a context menu that reached the window, no control having taken it: opens the
    // menu and returns true when the request is the picture's.
    bool Request(const QContextMenuEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Opened { ByMouse, ByKeyboard };
    void Show(const QPoint &globalPos, Opened opened);
    // Whether a point of the screen lies on the picture's place where the window shows it.
    bool AtPicture(const QPoint &globalPos) const;
    // Whether the mouse pointer is over the picture's place, the window being on top there.
    bool PointerOverPicture() const;
    // The top left corner of the picture's place as far as the window shows it, on the screen.
    QPoint PictureCorner() const;
    // Shift+F10 and the Menu key: a keyboard request for a context menu, to the focused control.
    void RequestFromKeyboard();

    QWidget *window_;
    QWidget *picture_;
    QWidget *client_;
    QWidget *viewport_;
    std::vector<QWidget *> fields_;
    QMenu *menu_;
};

} // namespace ui

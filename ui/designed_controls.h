#pragma once

// The building blocks of a window made from its description (core/forms.h): each control in its
// described font, text and fixed colours, the labels fitted to their designed widths, and the
// picture presented to assistive technology as an image.

#include "ui/text.h"

#include "core/forms.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

#include <string_view>

class QLabel;
class QPushButton;

namespace ui {

class FieldEdit;

// A control's font: the window font, or the design face in a size of its own, in pixels.
QFont ControlFont(const core::FormFont &font);

// A new control in its described font. The font comes before the text, so the text is laid out
// once, in the font it shows in.
template <class Control>
Control *WithFont(Control *control, const core::ControlDescription &description)
{
    control->setFont(ControlFont(description.font));
    return control;
}

// Liberation Sans, the stand-in for "MS Sans Serif", runs about 3 % wider than the face the window
// was designed for at the window's own 11 pixels (at 13 and 16 pixels mostly narrower); a label
// whose text would be cut at its designed width gets a slightly narrower font instead.
void FitTextToWidth(QLabel *label);

// A label: it paints its own background, neither wraps nor moves, and fits its text to its width
// (FitTextToWidth) as it is first drawn.
QLabel *NewLabel(QWidget *parent, const core::ControlDescription &control);
// An edit field that takes a text of any length.
FieldEdit *NewEdit(QWidget *parent, const core::ControlDescription &control);
// A push button that Enter presses when it has the focus, as Space does.
QPushButton *NewButton(QWidget *parent, const core::ControlDescription &control);

// Gives the control a fixed colour of the description in that role; theme colours are the
// desktop's own and stay as they are.
void SetFixedColor(QWidget *control, QPalette::ColorRole role, const core::FormColor &color);

// Makes the picture control (PictureControl) an image to assistive technology (a graphic), not a
// plain container, with the traced point as its child while it is traced. Call before the first
// picture control is created.
void InstallPictureAccessibility();

// The control of that name among the direct children of `client`, created from the description.
template <class Control>
Control *Created(const QWidget *client, std::string_view name)
{
    auto *control = client->findChild<Control *>(Text(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(control != nullptr);
    return control;
}

} // namespace ui

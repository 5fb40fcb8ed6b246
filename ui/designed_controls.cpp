#include "ui/designed_controls.h"

#include "ui/field_edit.h"
#include "ui/fonts.h"
#include "ui/raster_canvas.h"

#include "core/forms.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace ui {

QFont ControlFont(const core::FormFont &font)
{
    if (font.isWindowFont())
        return DesignWindowFont();
    QFont qfont(DesignFontFamily());
    qfont.setPixelSize(font.pixelSize);
    qfont.setBold(font.bold);
    return qfont;
}

void FitTextToWidth(QLabel *label)
{
    QFont font = label->font();
    const int advance = QFontMetrics(font).horizontalAdvance(label->text());
    if (advance < label->width())
        return;
    // Start from the stretch that the width ratio asks for; step down only if rounding left it
    // a pixel too wide.
    int stretch = std::clamp(100 * (label->width() - 1) / advance, 80, 99);
    font.setStretch(stretch);
    while (stretch > 80 && QFontMetrics(font).horizontalAdvance(label->text()) >= label->width())
        font.setStretch(--stretch);
    label->setFont(font);
}

namespace {

// A label of the window: it fits its text to its width (FitTextToWidth) as it is first drawn. Its
// place and size are fixed, so the font it draws in matters to nothing before that; choosing it
// means loading the faces and sizes the labels use and measuring their texts, which would otherwise
// delay the window's appearing.
class DesignedLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!fitted_) {
            fitted_ = true;
            FitTextToWidth(this);
        }
        QLabel::paintEvent(event);
    }

private:
    bool fitted_ = false;
};

// The picture is an image to assistive technology; its description says what has been drawn.
// While it is traced, the traced point is its one child, which has the focus with it.
class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(PictureControl *picture)
        : QAccessibleWidget(picture, QAccessible::Graphic)
    {}

    int childCount() const override { return Point() != nullptr ? 1 : 0; }
    QAccessibleInterface *child(int index) const override { return index == 0 ? Point() : nullptr; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child != nullptr && child == Point() ? 0 : -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (Point() != nullptr && widget()->hasFocus())
            return Point();
        return QAccessibleWidget::focusChild();
    }

private:
    QAccessibleInterface *Point() const
    {
        return static_cast<const PictureControl *>(widget())->tracedPoint;
    }
};

QAccessibleInterface *PictureAccessibility(const QString &, QObject *object)
{
    if (auto *picture = qobject_cast<PictureControl *>(object))
        return new PictureAccessible(picture);
    return nullptr;
}

} // namespace

QLabel *NewLabel(QWidget *parent, const core::ControlDescription &control)
{
    auto *label = WithFont(new DesignedLabel(parent), control);
    label->setTextFormat(Qt::PlainText);
    label->setText(Text(control.text));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setAutoFillBackground(true);
    return label;
}

FieldEdit *NewEdit(QWidget *parent, const core::ControlDescription &control)
{
    auto *edit = WithFont(new FieldEdit(parent), control);
    // No limit on the text's length, as on the desktop's plain edit fields (Qt's default is 32767).
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(Text(control.text));
    return edit;
}

QPushButton *NewButton(QWidget *parent, const core::ControlDescription &control)
{
    auto *button = WithFont(new QPushButton(parent), control);
    button->setText(Text(control.text));
    button->setAutoDefault(true);
    return button;
}

void SetFixedColor(QWidget *control, QPalette::ColorRole role, const core::FormColor &color)
{
    if (color.theme != core::ThemeColor::Fixed)
        return;
    QPalette palette = control->palette();
    palette.setColor(role, QColor::fromRgb(color.rgb));
    control->setPalette(palette);
}

void InstallPictureAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(PictureAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ui

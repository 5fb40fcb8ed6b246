#include "ui/Unit2.h"

#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/text.h"

#include "core/forms.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <string_view>
#include <vector>

namespace ui {

TForm2 *Form2 = nullptr;

namespace {

// The text of the memo as described, line by line.
QStringList AboutLines()
{
    QStringList lines;
    for (const std::string_view line : core::Form2Description.Find("Memo1")->lines)
        lines << Text(line);
    return lines;
}

// The memo's font. At the window's 11 pixels Liberation Sans runs about 3 % wider than the font
// the text was written for, so at full width two of the lines above would wrap at the memo's
// width. The font is narrowed (stretched below 100 %) only as far as it takes for every line above
// to fit on one row of `width` pixels, laid out as the memo lays out its text; what the user types
// still wraps.
QFont MemoFont(const QFont &windowFont, qreal width, const QTextOption &option)
{
    const QStringList aboutLines = AboutLines();
    const auto fitsOneRow = [&](const QFont &font) {
        for (const QString &text : aboutLines) {
            QTextLayout layout(text, font);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
                row.setLineWidth(width);
            layout.endLayout();
            if (layout.lineCount() > 1)
                return false;
        }
        return true;
    };
    const auto stretched = [&](int stretch) {
        QFont font = windowFont;
        font.setStretch(stretch);
        return font;
    };
    const QFont full = stretched(QFont::Unstretched);
    if (fitsOneRow(full))
        return full;
    // Start from the stretch that the widest line's width asks for, then correct it by whole steps
    // (rounding and hinting make the widths move by less than the stretch does).
    const QFontMetricsF metrics(full);
    qreal widest = 0;
    for (const QString &text : aboutLines) {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end; // blanks at the end of a row do not make it wrap
        widest = std::max(widest, metrics.horizontalAdvance(text.left(end)));
    }
    int stretch = std::clamp(static_cast<int>(100 * width / widest), 80, 99);
    while (stretch < 99 && fitsOneRow(stretched(stretch + 1)))
        ++stretch;
    while (stretch > 80 && !fitsOneRow(stretched(stretch)))
        --stretch;
    return stretched(stretch);
}

} // namespace

TForm2::TForm2(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    const core::FormDescription &form = core::Form2Description;
    setObjectName(Text(form.name));
    setWindowTitle(Text(form.caption));
    setFont(DesignWindowFont());

    const core::ControlDescription &memo = *form.Find("Memo1");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(Text(memo.name));
    Memo1->setGeometry(memo.left, memo.top, memo.width, memo.height);
    Memo1->setAccessibleName(Text(memo.accessibleName));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);

    const core::ControlDescription &button = *form.Find("Button1");
    Button1 = new QPushButton(Text(button.text), this);
    Button1->setObjectName(Text(button.name));
    Button1->setGeometry(button.left, button.top, button.width, button.height);

    const std::vector<const core::ControlDescription *> order = form.TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(findChild<QWidget *>(Text(order[i - 1]->name)),
                    findChild<QWidget *>(Text(order[i]->name)));
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { Button1Click(Button1); }); });

    new DesignedFrame(this, QRect(form.left, form.top, form.width, form.height));
    Memo1->setFocus(Qt::OtherFocusReason);
}

TForm2::~TForm2() = default;

void TForm2::Button1Click(QObject *) { close(); }

void TForm2::showEvent(QShowEvent *event)
{
    // The memo's text and its narrowed font are set when the window is first shown, not at
    // start-up, where they would delay the main window; the font first, so the text is laid out
    // once. Lines are laid out in the viewport (the memo inside its frame) less the document's
    // margins.
    if (!memoFilled_) {
        memoFilled_ = true;
        const qreal room = Memo1->contentsRect().width() - 2 * Memo1->document()->documentMargin();
        Memo1->setFont(MemoFont(font(), room, Memo1->document()->defaultTextOption()));
        Memo1->setPlainText(AboutLines().join(QLatin1Char('\n')));
    }
    QDialog::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // No button answers Esc here, so Esc leaves the window open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui

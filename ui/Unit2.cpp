#include "ui/Unit2.h"

#include "ui/application.h"
#include "ui/fonts.h"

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

namespace ui {

TForm2 *Form2 = nullptr;

namespace {

// The text of the window, line by line; the blanks at the start and the end of a line are part of
// it.
const QStringList AboutLines = {
    QStringLiteral(
        "     Program vykresluje grafy goniometrické funkce sinus v závislosti na velikosti"),
    QStringLiteral("amplitudy, periodě a počáteční fázi, tak, jak je to používáno v řadě situací "
                   "ve fyzice..  "),
    QStringLiteral("     Volíme amplitudu, počáteční fázi, periodu. Do téhož obrázku je možno "
                   "nakreslit několik"),
    QStringLiteral("barevně odlišených grafů (max. 10 barevně rozlišených, další graf by už měl "
                   "barvu jako ten"),
    QStringLiteral("poslední. Měřítko na ose y se volí automaticky podle hodnoty a - je zde ale "
                   "omezení, aby "),
    QStringLiteral("a>=1, čehož lze dosáhnout vhodnou volbou jednotek. Pro lepší zviditelnění "
                   "stupnic na osách"),
    QStringLiteral("x, y při větším počtu grafů v jednom obrázku je zde místo stupnice zakreslen "
                   "rastr - 1 dílek "),
    QStringLiteral("na ose x odpovídá 1 sekundě, 1 dílek na ose y odpovídá 1 jednotce j."),
    QString(),
    QStringLiteral("Volby:"),
    QString(),
    QStringLiteral("Kreslení - po zadání všech údajů se vykreslí graf."),
    QStringLiteral("Nové zadání T- volíme pouze jinou hodnotu T, při této volbě nelze volit jiné "
                   "meze na osách,"),
    QStringLiteral("                       pak volba Kreslení ."),
    QStringLiteral("Nové zadání fi- volíme pouze jinou hodnotu fi, při této volbě nelze volit jiné "
                   "meze na osách,"),
    QStringLiteral("                       pak volba Kreslení ."),
    QStringLiteral("Mazání - možno začít vše od začátku včetně jiných mezí na osách, po zadání "
                   "údajů stiskněte "),
    QStringLiteral("              tlačítko Kreslení."),
    QStringLiteral("Konec - ukončení aplikace."),
    QString(),
    QString(),
};

// The memo's font. Liberation Sans runs a few per cent wider than the font the text was written
// for, so at full width two of the lines above would wrap at the memo's width. The font is
// narrowed (stretched below 100 %) only as far as it takes for every line above to fit on one row
// of `width` pixels, laid out as the memo lays out its text; what the user types still wraps.
QFont MemoFont(const QFont &windowFont, qreal width, const QTextOption &option)
{
    const auto fitsOneRow = [&](const QFont &font) {
        for (const QString &text : AboutLines) {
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
    for (const QString &text : AboutLines) {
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
    setWindowTitle(QStringLiteral("Form2"));
    setFont(DesignWindowFont());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(4, 8, 455, 289);
    Memo1->setPlainText(AboutLines.join(QLatin1Char('\n')));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);

    Button1 = new QPushButton(QStringLiteral("Konec"), this);
    Button1->setGeometry(392, 312, 65, 25);

    setTabOrder(Memo1, Button1);
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { Button1Click(Button1); }); });

    new DesignedFrame(this, QRect(163, 74, 474, 379));
    Memo1->setFocus(Qt::OtherFocusReason);
}

TForm2::~TForm2() = default;

void TForm2::Button1Click(QObject *) { close(); }

void TForm2::showEvent(QShowEvent *event)
{
    // The memo's narrowed font is chosen when the window is first shown, not at start-up, where
    // it would delay the main window. Lines are laid out in the viewport (the memo inside its
    // frame) less the document's margins.
    if (!memoFontFitted_) {
        memoFontFitted_ = true;
        const qreal room = Memo1->contentsRect().width() - 2 * Memo1->document()->documentMargin();
        Memo1->setFont(MemoFont(font(), room, Memo1->document()->defaultTextOption()));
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

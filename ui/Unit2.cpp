#include "ui/Unit2.h"

#include "ui/application.h"
#include "ui/fonts.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace ui {

TForm2 *Form2 = nullptr;

namespace {

QFont WindowFont()
{
    QFont font(DesignFontFamily());
    font.setPixelSize(11);
    return font;
}

// The text of the window, line by line; the blanks at the start and the end of a line are part of it.
const QStringList AboutLines = {
    QStringLiteral("     Program vykresluje grafy goniometrické funkce sinus v závislosti na velikosti"),
    QStringLiteral("amplitudy, periodě a počáteční fázi, tak, jak je to používáno v řadě situací ve fyzice..  "),
    QStringLiteral("     Volíme amplitudu, počáteční fázi, periodu. Do téhož obrázku je možno nakreslit několik"),
    QStringLiteral("barevně odlišených grafů (max. 10 barevně rozlišených, další graf by už měl barvu jako ten"),
    QStringLiteral("poslední. Měřítko na ose y se volí automaticky podle hodnoty a - je zde ale omezení, aby "),
    QStringLiteral("a>=1, čehož lze dosáhnout vhodnou volbou jednotek. Pro lepší zviditelnění stupnic na osách"),
    QStringLiteral("x, y při větším počtu grafů v jednom obrázku je zde místo stupnice zakreslen rastr - 1 dílek "),
    QStringLiteral("na ose x odpovídá 1 sekundě, 1 dílek na ose y odpovídá 1 jednotce j."),
    QString(),
    QStringLiteral("Volby:"),
    QString(),
    QStringLiteral("Kreslení - po zadání všech údajů se vykreslí graf."),
    QStringLiteral("Nové zadání T- volíme pouze jinou hodnotu T, při této volbě nelze volit jiné meze na osách,"),
    QStringLiteral("                       pak volba Kreslení ."),
    QStringLiteral("Nové zadání fi- volíme pouze jinou hodnotu fi, při této volbě nelze volit jiné meze na osách,"),
    QStringLiteral("                       pak volba Kreslení ."),
    QStringLiteral("Mazání - možno začít vše od začátku včetně jiných mezí na osách, po zadání údajů stiskněte "),
    QStringLiteral("              tlačítko Kreslení."),
    QStringLiteral("Konec - ukončení aplikace."),
    QString(),
    QString(),
};

} // namespace

TForm2::TForm2(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Form2"));
    setFont(WindowFont());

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
    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button1Click(Button1); }); });

    new DesignedFrame(this, QRect(163, 74, 474, 379));
    Memo1->setFocus(Qt::OtherFocusReason);
}

TForm2::~TForm2() = default;

void TForm2::Button1Click(QObject *)
{
    close();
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
